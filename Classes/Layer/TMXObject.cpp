/*
 * Loads a map file in two stages, path lookup then parsing, and returns an autoreleased node, so a
 * caller that keeps it must retain it or give it a parent.
 */
#include "Layer/TMXObject.h"

#include "base/Log.h"
#include "runtime/files/FileUtils.h"

TMXObject* TMXObject::create(const std::string& file) {
  std::string path = rt::FileUtils::getInstance()->fullPathForFilename(file);
  if (path.empty()) {
    LogLine("tile map %s: no such file", file.c_str());
    return nullptr;
  }
  std::string xml = rt::FileUtils::getInstance()->getStringFromFile(path);
  // Tileset pictures are looked up beside the map first.
  std::string folder = path.substr(0, path.find_last_of('/') + 1);
  auto* map = new TMXObject();
  if (!map->init(xml, folder, file)) {
    // Not yet autoreleased, so this pointer is still the owner.
    delete map;
    return nullptr;
  }
  map->width = static_cast<int>(map->getMapSize().width);
  map->height = static_cast<int>(map->getMapSize().height);
  map->autorelease();
  return map;
}
