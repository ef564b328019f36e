#pragma once
// Loaders make the custom classes a scene file names. A file's node may carry a class name
// ("OptionLayer"); the reader asks the loader library for the loader registered under it and
// lets it make the node, checks that it is of the file's type (a node, a layer or a sprite),
// then gives it its place, names, bindings and children as for any other node.
#include <map>
#include <string>

#include "runtime/core/Node.h"

namespace rt {

class SceneFileReader;

class NodeLoader : public Ref {
 public:
  // A new (auto-released) node for the file's node, or null to refuse the file.
  virtual Node* createNode(Node* parent, SceneFileReader* reader) = 0;
};

// Makes plain layers; custom layer classes derive from it and make their own.
class LayerLoader : public NodeLoader {
 public:
  static LayerLoader* loader();
  Node* createNode(Node* parent, SceneFileReader* reader) override;
};

// Loaders by class name. The shared library is the one screens register their classes in.
class NodeLoaderLibrary : public Ref {
 public:
  static NodeLoaderLibrary* getInstance();
  static void destroyInstance();
  static NodeLoaderLibrary* create();

  // Replaces a loader already registered under the name. The library retains the loader.
  void registerNodeLoader(const std::string& className, NodeLoader* loader);
  void unregisterNodeLoader(const std::string& className);
  NodeLoader* getNodeLoader(const std::string& className) const;
  void purge();
  ~NodeLoaderLibrary() override;

 private:
  NodeLoaderLibrary() = default;
  std::map<std::string, NodeLoader*> loaders_;
};

}  // namespace rt
