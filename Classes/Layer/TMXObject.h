#pragma once
// The stage map's tile map: a TMX file drawn as a node, whose "object" layer names the stage
// at each button position.

#include <string>

#include "runtime/tilemap/TileMap.h"

class TMXObject : public rt::TileMap {
 public:
  // Null, with a log line, when the file is missing or no readable map.
  static TMXObject* create(const std::string& file);

  // Map size in tiles.
  int width = 0;
  int height = 0;

 protected:
  TMXObject() = default;
};
