#include "app/main-Allegro.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "app/timer.h"
#include "audio/sound.h"
#include "level/Map.h"
#include "level/MapMaker.h"
#include "world/GameState.h"

BITMAP* db = nullptr;
BITMAP* MISSING_BMP = nullptr;
int g_levType = 0;

namespace {

const int SCREEN_WIDTH = 1024;
const int SCREEN_HEIGHT = 768;
const int WINDOWED_ATTEMPT = 1;

// The graphics drivers tried in order; the first that opens 1024 x 768 stays.
const int GFX_CHAIN[] = {GFX_AUTODETECT_FULLSCREEN, GFX_AUTODETECT_WINDOWED, GFX_AUTODETECT};

int openGraphicsMode()
{
    for (int attempt = 0; attempt < 3; ++attempt)
        if (set_gfx_mode(GFX_CHAIN[attempt], SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) == 0)
            return attempt;
    return -1;
}

} // namespace

int game_init()
{
    set_color_depth(16);
    srand(time(0));
    if (allegro_init() != 0)
        return 1;
    install_keyboard();
    install_mouse();

    const int attempt = openGraphicsMode();
    if (attempt < 0) {
        allegro_message("Error setting graphics mode\n%s\n", allegro_error);
        return 1;
    }
    jpgalleg_init();
    // Only a window can lose focus; the game keeps running behind other windows.
    if (attempt == WINDOWED_ATTEMPT) {
        set_window_title("Brasselwick");
        set_display_switch_mode(SWITCH_BACKGROUND);
    }
    sound.initializeSoundCard();
    sound.loadSfxAndMusic();
    return 0;
}

bool createRunBitmaps()
{
    MISSING_BMP = create_bitmap(150, 150);
    if (MISSING_BMP)
        rectfill(MISSING_BMP, 0, 0, 150, 150, makecol(255, 255, 0));
    db = create_bitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
    return MISSING_BMP && db;
}

void destroyRunBitmaps()
{
    if (db)
        destroy_bitmap(db);
    if (MISSING_BMP)
        destroy_bitmap(MISSING_BMP);
    db = nullptr;
    MISSING_BMP = nullptr;
}

bool startWindowedAllegro()
{
    set_color_depth(16);
    if (allegro_init() != 0)
        return false;
    install_keyboard();
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) != 0)
        return false;
    jpgalleg_init();
    return createRunBitmaps();
}

// ---------------------------------------------------------------------------
// Usage counters

namespace {

// The counters file holds one section of at most sixteen short keys; anything
// much larger is some other file.
const long USAGE_LOG_MAX_BYTES = 16 * 1024;

// Text that Allegro's configuration routines read and write back unchanged:
// blank lines, comments, section lines and "key = value" lines. Allegro
// rewrites any other line ("some text" becomes "some = text"), and stops at a
// NUL byte.
bool isConfigText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        if (line[first] == '[' && line.back() == ']')
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == first)
            return false;
    }
    return true;
}

// Whether the counters may be read from and written to `path`. A missing file
// is fine (Allegro creates it). Anything that is not a small configuration
// text is left alone: a folder, a pipe (reading it would wait forever), a
// large or binary file (reading it six times a frame would slow the game to a
// crawl) or another program's log (Allegro would rewrite its lines). The file
// is opened without waiting, so a pipe is seen for what it is.
bool usageLogUsable(const char* path)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT;
    struct stat info;
    bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= USAGE_LOG_MAX_BYTES;
    if (usable) {
        static char text[USAGE_LOG_MAX_BYTES + 1];
        size_t length = 0;
        ssize_t got = 0;
        while (length < sizeof text && (got = read(fd, text + length, sizeof text - length)) > 0)
            length += static_cast<size_t>(got);
        usable = got >= 0 && length <= USAGE_LOG_MAX_BYTES && isConfigText(std::string_view(text, length));
    }
    close(fd);
    return usable;
}

} // namespace

// Reads "log.txt", adds one to the key and writes the file back through
// Allegro's configuration routines. Switching to "log.txt" first writes out
// the configuration that was current (the audio settings at start-up), and
// afterwards no configuration file is current. A write that fails (a
// read-only folder or file) fails silently: the count is simply not kept.
void countUsage(const char* key)
{
    if (!usageLogUsable(USAGE_LOG)) {
        set_config_file("");
        return;
    }
    set_config_file(USAGE_LOG);
    set_config_int(USAGE_SECTION, key, get_config_int(USAGE_SECTION, key, 0) + 1);
    set_config_file("");
}

// ---------------------------------------------------------------------------
// Screen pictures

namespace {

void drawCentredLine(BITMAP* bmp, const std::string& text, int y, int colour)
{
    textout_centre_ex(bmp, font, text.c_str(), bmp->w / 2, y, colour, -1);
}

} // namespace

void drawFallbackScreen(BITMAP* bmp, const std::vector<std::string>& lines)
{
    clear_to_color(bmp, makecol(16, 12, 32));
    const int lineHeight = 24;
    int y = bmp->h / 2 - lineHeight * static_cast<int>(lines.size()) / 2;
    for (const std::string& line : lines) {
        drawCentredLine(bmp, line, y, makecol(255, 255, 255));
        y += lineHeight;
    }
}

void drawFallbackLevelSelect(BITMAP* bmp)
{
    clear_to_color(bmp, makecol(16, 12, 32));
    for (int row = 0; row < LEVEL_ROWS; ++row) {
        const int top = row * LEVEL_ROW_HEIGHT;
        rect(bmp, 8, top + 4, bmp->w - 9, top + LEVEL_ROW_HEIGHT - 5, makecol(120, 110, 160));
        drawCentredLine(bmp, LEVEL_TABLE[row].title, top + LEVEL_ROW_HEIGHT / 2 - 4,
                        makecol(255, 255, 255));
    }
    textout_ex(bmp, font, "Click a level - Esc to quit", 16, bmp->h - 14, makecol(200, 200, 200), -1);
}

BITMAP* loadScreenPicture(const char* path, const std::function<void(BITMAP*)>& drawFallback)
{
    BITMAP* picture = load_jpg(path, nullptr);
    if (picture)
        return picture;
    // A missing or unreadable picture must not leave the player lost: the
    // same screen is drawn plainly in the library's font instead.
    picture = create_bitmap(SCREEN_W, SCREEN_H);
    if (picture)
        drawFallback(picture);
    return picture;
}

void showFullScreen(BITMAP* picture)
{
    if (picture)
        blit(picture, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}

// ---------------------------------------------------------------------------
// Title screen

bool titleLeaveKeyDown() { return key[KEY_ESC] || key[KEY_ENTER] || key[KEY_SPACE] || mouse_b; }

bool creditsLeaveKeyDown() { return key[KEY_ENTER] || key[KEY_SPACE] || mouse_b; }

namespace {

void pumpAndRest()
{
    sound.playQueuedSounds();
    rest(1);
}

void waitWhile(bool (*condition)())
{
    while (condition())
        pumpAndRest();
}

BITMAP* loadTitlePicture()
{
    return loadScreenPicture(TITLE_PICTURE, [](BITMAP* bmp) {
        drawFallbackScreen(bmp, {"BRASSELWICK", "", "Press Enter", "", "F1: Credits"});
    });
}

// Shows the credits until Enter, Space or a click (Escape does not leave
// them), then waits for that key's release so the title screen does not take
// the same press.
void showCredits()
{
    BITMAP* credits = loadScreenPicture(CREDITS_PICTURE, [](BITMAP* bmp) {
        drawFallbackScreen(bmp, {"BRASSELWICK", "", "Made by the Brasselwick team", "",
                                 "Enter, Space or a click to return"});
    });
    while (!creditsLeaveKeyDown()) {
        showFullScreen(credits);
        pumpAndRest();
    }
    waitWhile(creditsLeaveKeyDown);
    if (credits)
        destroy_bitmap(credits);
}

bool enterSpaceOrMouseDown() { return key[KEY_ENTER] || key[KEY_SPACE] || mouse_b; }

} // namespace

std::string introLevelSelect()
{
    sound.loadSong(3);
    BITMAP* title = loadTitlePicture();
    showFullScreen(title);
    while (!titleLeaveKeyDown()) {
        pumpAndRest();
        if (key[KEY_F1]) {
            if (title)
                destroy_bitmap(title);
            showCredits();
            title = loadTitlePicture();
            showFullScreen(title);
        }
    }
    // Escape is not waited for: it passes on to the level-select screen.
    waitWhile(enterSpaceOrMouseDown);
    if (title)
        destroy_bitmap(title);
    return LevelSelect();
}

// ---------------------------------------------------------------------------
// Level-select screen

const LevelEntry LEVEL_TABLE[LEVEL_ROWS] = {
    {"Levels/rock_1.lvl", 0, "Rock 1"},           {"Levels/rock_2.lvl", 0, "Rock 2"},
    {"Levels/classical_1.lvl", 2, "Classical 1"}, {"Levels/classical_2.lvl", 2, "Classical 2"},
    {"Levels/trance_1.lvl", 1, "Trance 1"},       {"Levels/trance_2.lvl", 1, "Trance 2"},
};

int hoveredRow(int mouseY) { return mouseY >> 7; }

// A click exactly on a multiple of 128 belongs to the row above it, and
// anything above the top row (even a negative y) to the first level.
const LevelEntry* levelForClick(int mouseY)
{
    for (int row = 0; row < LEVEL_ROWS; ++row)
        if (mouseY <= (row + 1) * LEVEL_ROW_HEIGHT)
            return &LEVEL_TABLE[row];
    return nullptr;
}

LevelSelectScreen::LevelSelectScreen() : previousRow(-5), currentRow(hoveredRow(mouse_y)), escapeSeen(false) {}

bool LevelSelectScreen::pass(std::string& chosen)
{
    if (escapeSeen) {
        chosen.clear();
        return true;
    }
    sound.playQueuedSounds();
    if (currentRow != previousRow)
        sound.playSound(9, 255, SCREEN_W / 2);
    previousRow = currentRow;
    currentRow = hoveredRow(mouse_y);
    // Escape takes effect on the next pass, so a click in this pass still wins.
    if (key[KEY_ESC])
        escapeSeen = true;
    if (mouse_b & 1) {
        sound.playSound(12, 255, SCREEN_W / 2);
        sound.playQueuedSounds();
        countUsage("10leavingMenu");
        if (const LevelEntry* level = levelForClick(mouse_y)) {
            g_levType = level->levType;
            chosen = level->file;
            return true;
        }
    }
    return false;
}

std::string LevelSelect()
{
    scare_mouse();
    BITMAP* picture = loadScreenPicture(LEVEL_SELECT_PICTURE, drawFallbackLevelSelect);
    showFullScreen(picture);
    if (picture)
        destroy_bitmap(picture);
    show_mouse(screen);

    LevelSelectScreen selectScreen;
    std::string chosen;
    while (!selectScreen.pass(chosen)) {
    }
    return chosen;
}

// ---------------------------------------------------------------------------
// Level play

namespace {

// The theme's song: rock, trance and classical levels each have their own.
void startThemeSong()
{
    if (g_levType == 0)
        sound.loadSong(0);
    else if (g_levType == 2)
        sound.loadSong(2);
    else if (g_levType == 1)
        sound.loadSong(1);
}

bool escapeHeld() { return key[KEY_ESC]; }

} // namespace

void startLevel(GameState& state, Map& map, MapMaker& maker, const std::string& levelName)
{
    countUsage("20playLevel");
    maker.loadMap(levelName, map);
    // The pointer stays hidden for the whole level unless the editor is on.
    if (g_levelEdit)
        show_mouse(screen);
    else
        scare_mouse();
    startThemeSong();
    state.player.x = static_cast<float>(PLAYER_XSTART);
    state.player.y = static_cast<float>(PLAYER_YSTART);
    countUsage("21playLevelLoaded");
}

bool levelGoesOn(GameState& state) { return !key[KEY_ESC] && 0 < state.player.health; }

void drawLevelFrame(GameState& state, Map& map, BITMAP* target, bool firstFrame)
{
    if (firstFrame)
        countUsage("210playLevelClick");
    // Without a level bitmap (none could be made at the level's size) there
    // is nothing to draw into; the logic still runs and Escape still leaves.
    if (!db || !target)
        return;
    scare_mouse();
    if (firstFrame)
        countUsage("211playLevelClick");
    map.draw(state);
    if (firstFrame)
        countUsage("212playLevelClick");
    state.draw();
    // The level reaches the screen only through this one copy of the camera's window.
    blit(db, target, state.cameraX, state.cameraY, 0, 0, SCREEN_W, SCREEN_H);
    if (firstFrame)
        countUsage("213playLevelClick");
    unscare_mouse();
    if (firstFrame)
        countUsage("214playLevelClick");
}

void runLevelTick(GameState& state, Map& map, MapMaker& maker)
{
    sound.playQueuedSounds();
    state.update(map);
    maker.update(state, map);
}

void runOwedTicks(GameState& state, Map& map, MapMaker& maker)
{
    while (timer.NotRenderingNow()) {
        runLevelTick(state, map, maker);
        timer.NoteFrameTime();
    }
}

void endLevel(GameState& state)
{
    // The menus must not take the Escape that ended the level for a new press.
    while (escapeHeld())
        pumpAndRest();
    countUsage("30exitingPlayLevel");
    sound.loadSong(3);
    state.unloadAll();
}

int game_playLevel(std::string levelName)
{
    GameState state;
    Map map;
    MapMaker maker;
    // The menus ask to quit with an empty level name.
    if (levelName.empty()) {
        countUsage("205playLevelHasNoName");
        sound.unloadSfxAndMusic();
        state.unloadAll();
        exit(0);
    }
    startLevel(state, map, maker, levelName);
    // Frames are drawn as fast as the machine allows; the logic catches up
    // with the clock in whole ticks, 30 a second, whatever the frame rate.
    // The first frame of a level counts five points of its own (see the usage
    // counters), so a run that stopped inside it shows where.
    bool firstFrame = true;
    while (levelGoesOn(state)) {
        drawLevelFrame(state, map, screen, firstFrame);
        firstFrame = false;
        runOwedTicks(state, map, maker);
    }
    endLevel(state);
    return 0;
}
