// Feeds arbitrary bytes to the scene-file reader over a real (software-rendered) device, with a
// custom class that takes members and selectors, and plays every sequence of what it reads:
// nothing may crash, leak, throw out of the JSON parser or loop without end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "base/Log.h"
#include "runtime/core/Layer.h"
#include "runtime/core/Ref.h"
#include "runtime/files/FileUtils.h"
#include "runtime/render/Renderer.h"
#include "runtime/scenefile/SceneFileHooks.h"
#include "runtime/scenefile/SceneFileReader.h"

namespace {

class Target : public rt::Layer,
               public rt::SceneFileMemberAssigner,
               public rt::SceneFileSelectorResolver {
 public:
  static Target* create() { return rt::createAutoreleased<Target>(); }
  bool onAssignMember(rt::Ref*, const std::string& name, rt::Node*) override {
    return name.size() % 2 == 0;
  }
  rt::MenuItem::Callback onResolveMenuSelector(rt::Ref*, const std::string& name) override {
    if (name.empty()) return nullptr;
    return [](rt::Ref*) {};
  }
};

class TargetLoader : public rt::LayerLoader {
 public:
  rt::Node* createNode(rt::Node*, rt::SceneFileReader*) override { return Target::create(); }
};

struct Device {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<rt::Renderer> renderer;

  Device() {
    SetLogToStderr(false);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<rt::Renderer>(sdl, rt::Size(64, 64));
    // One small picture for the files to name ("p.png").
    char folder[] = "/tmp/syougi-fuzz-XXXXXX";
    if (mkdtemp(folder)) {
      SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
      IMG_SavePNG(p, (std::string(folder) + "/p.png").c_str());
      SDL_FreeSurface(p);
      rt::FileUtils::getInstance()->setContentRoot(folder);
    }
    auto* loader = new TargetLoader();
    rt::NodeLoaderLibrary::getInstance()->registerNodeLoader("Target", loader);
    loader->release();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Device& device = *new Device();  // never destroyed: textures outlive the run
  (void)device;
  rt::SceneFileReader* reader = rt::SceneFileReader::create();
  Target* owner = Target::create();
  rt::Node* root = reader->readNodeGraphFromString(
      std::string(reinterpret_cast<const char*>(data), size), owner);
  if (root) {
    rt::AnimationManager* manager = reader->getAnimationManager();
    for (const std::string& name : manager->getSequenceNames()) {
      manager->runAnimationsForSequenceNamed(name, 0.1f);
      for (int i = 0; i < 4; ++i) manager->update(0.7f);
    }
  }
  rt::AutoreleasePool::current().clear();
  return 0;
}
