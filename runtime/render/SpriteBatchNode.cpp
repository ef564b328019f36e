/*
 * Builds a parent node tied to one texture and admits only sprites as children. Both factories end
 * in initWithTexture, which takes the reference on the texture that the destructor gives back.
 */
#include "runtime/render/SpriteBatchNode.h"

#include "base/Log.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/TextureCache.h"

namespace rt {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, size_t capacity) {
  return createWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t capacity) {
  auto* batch = new SpriteBatchNode();
  if (!batch->initWithTexture(texture, capacity)) {
    delete batch;
    return nullptr;
  }
  batch->autorelease();
  return batch;
}

SpriteBatchNode::~SpriteBatchNode() {
  if (texture_) texture_->release();
}

bool SpriteBatchNode::initWithTexture(Texture* texture, size_t capacity) {
  // Tested before the retain, so a failed init leaves texture_ null and the destructor has nothing
  // to release.
  if (!texture || !Node::init()) return false;
  texture->retain();
  texture_ = texture;
  capacity_ = capacity;
  children_.reserve(capacity);
  return true;
}

bool SpriteBatchNode::acceptsChild(Node* child) const {
  if (!dynamic_cast<Sprite*>(child)) {
    LogLine("sprite batch: only sprites can join a batch");
    return false;
  }
  return true;
}

}  // namespace rt
