/*
 * Keeps one retained loader per class name, in a shared library made on first use or in separate
 * auto-released ones, and looks a loader up by name for code that has to make a node of that
 * class.
 */
#include "runtime/scenefile/NodeLoader.h"

#include "runtime/core/Layer.h"

namespace rt {

namespace {
NodeLoaderLibrary* g_shared = nullptr;
}  // namespace

LayerLoader* LayerLoader::loader() {
  auto* l = new LayerLoader();
  l->autorelease();
  return l;
}

Node* LayerLoader::createNode(Node*, SceneFileReader*) { return Layer::create(); }

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
  if (!g_shared) g_shared = new NodeLoaderLibrary();
  return g_shared;
}

void NodeLoaderLibrary::destroyInstance() {
  if (g_shared) g_shared->release();
  g_shared = nullptr;
}

NodeLoaderLibrary* NodeLoaderLibrary::create() {
  auto* library = new NodeLoaderLibrary();
  library->autorelease();
  return library;
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
  if (!loader) return;
  // Retained before the old entry is released: when the same loader is registered again under its
  // name, the release inside unregisterNodeLoader() could otherwise drop its last reference and
  // leave a dead pointer to store.
  loader->retain();
  unregisterNodeLoader(className);
  loaders_[className] = loader;
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
  auto it = loaders_.find(className);
  if (it == loaders_.end()) return;
  it->second->release();
  loaders_.erase(it);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
  auto it = loaders_.find(className);
  return it == loaders_.end() ? nullptr : it->second;
}

void NodeLoaderLibrary::purge() {
  for (auto& entry : loaders_) entry.second->release();
  loaders_.clear();
}

NodeLoaderLibrary::~NodeLoaderLibrary() { purge(); }

}  // namespace rt
