#pragma once
// What Allegro's configuration reader cannot be given. It decodes the files
// it reads as UTF-8, and a lead byte of a sequence longer than UTF-8 allows
// (0xF8 to 0xFF, never part of UTF-8) followed by its continuation bytes
// decodes to a character so large that it sends the reader round a loop for
// ever (0xFD, 0xFE and 0xFF do; the others are taken with them to be safe):
// a game started on such a file would hang before its window shows. A NUL
// byte cuts short the value it stands in (Allegro's strings end there). A
// disk that loses power can leave such bytes in any file.
//
// Long lines are the other danger: where a character of three or four bytes
// reaches past the 256th byte of a line (or the 512th, and so on), Allegro's
// reader writes a byte beyond the memory it keeps the line in, damaging
// whatever lies next to it (seen under valgrind at lines of 256, 257, 258
// and 517 bytes). The game's own long lines are plain ASCII (a level's
// columns, one character per row), so in a line of LONG_LINE_BYTES or more
// every byte beyond ASCII is misread too. Lines as Allegro sees them: a lead
// byte whose sequence is cut short by the end of its line swallows the line
// break and joins the next line to it, so such a lead byte is misread as well.
#include <cstddef>
#include <string>
#include <string_view>

const std::size_t LONG_LINE_BYTES = 240;

// Whether `text` holds a byte Allegro's reader misreads: 0x00 and 0xF8 to
// 0xFF anywhere, any byte beyond ASCII in a long line, and a lead byte whose
// sequence runs past the end of its line.
bool holdsBytesAllegroMisreads(std::string_view text);

// Replaces every byte Allegro's reader misreads in `text` by '?'; true when
// there was one.
bool replaceBytesAllegroMisreads(std::string& text);

// Section lines Allegro reads differently from one write to the next: one
// with text after its closing bracket ("[audio]= x", into which Allegro's
// writer splices key names) ends at the bracket, and one with '=' inside its
// brackets ("[a=b]", a key "[a" until a write makes it a section line)
// becomes a comment. True when a line was mended.
bool mendSectionLines(std::string& text);

// Section lines Allegro's writer would move keys away from, or rewrite: a
// new key goes before the first empty line after its section line, or at the
// end of the file when none comes before the next section line (so a key of
// a section with another right below it landed in the last section, and the
// next start, not finding it, added it again: the file grew at every start),
// and the blanks inside a section's brackets, which make the reader take
// the line for no section at all, are dropped by the writer ("[ o ]" becomes
// "[o ]", then "[o]"; "[au LEFT]" becomes "[auLEFT]"), so the next start
// reads a section there. An empty line is put before every section line
// that has none, and the blanks inside the brackets go at once. A file whose last line is a
// key with an empty value ("x = ", or "x"), which Allegro's writer takes for
// an empty line and puts a new section right below, gets an empty line at
// its end. True when a line changed.
bool separateSections(std::string& text);

// Makes the file at `path` safe to hand to Allegro's reader: every such byte
// becomes '?', every section line is mended and separated (see above),
// and the rest of the file stays as it was, so a
// player's settings survive the damage. The mended file replaces the old one
// in one rename, so it is whole whenever the game stops. False when the file
// still holds such bytes (it could not be rewritten); a missing or clean
// file is left alone, and so is anything but a regular file of at most
// `maxBytes` bytes (see readRegularFile), which the game never hands to
// Allegro's reader.
bool mendBytesAllegroMisreads(const char* path, std::size_t maxBytes);
