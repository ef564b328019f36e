// Feeds arbitrary bytes to the property-list reader and, when they parse, to the sprite-frame
// cache over a real (software-rendered) texture: neither may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <SDL.h>

#include "base/Log.h"
#include "runtime/core/Ref.h"
#include "runtime/render/PropertyList.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteFrameCache.h"
#include "runtime/render/Texture.h"

namespace {

struct Device {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<rt::Renderer> renderer;
    rt::Texture* sheet = nullptr;

    Device() {
        SetLogToStderr(false);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<rt::Renderer>(sdl, rt::Size(64, 64));
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
        sheet = rt::Texture::createWithSurface(pixels);
        SDL_FreeSurface(pixels);
        if (sheet) sheet->retain();
        rt::AutoreleasePool::current().clear();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Device device;
    rt::PlistValue list;
    if (rt::PropertyList::parse(reinterpret_cast<const char*>(data), size, list) && device.sheet) {
        rt::SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(list, device.sheet);
        rt::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    rt::AutoreleasePool::current().clear();
    return 0;
}
