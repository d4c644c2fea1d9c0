#include "level/MapMaker.h"

#include "level/Map.h"

// Placeholder until the level file and editor land.
MapMaker::MapMaker() {}
MapMaker::~MapMaker() {}
void MapMaker::update(GameState&, Map&) {}
void MapMaker::saveMap(Map&, std::string) {}
void MapMaker::loadMap(std::string, Map&) {}
