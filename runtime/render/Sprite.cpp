/*
 * Loads a texture, or a rectangle of one, into a node and draws it as a single quad. The factories
 * hand a new sprite to one of the init methods, which end in setTexture, setTextureRect or
 * setSpriteFrame, apart from the plain init, which leaves the sprite without a picture. Those
 * setters share the texture, the source rectangle with its turn, the trim offset and the held
 * frame. setTextureRect resets the offset and the frame, so setSpriteFrame has to fill these in
 * after calling it. draw reads the result and changes nothing.
 */
#include "runtime/render/Sprite.h"

#include "base/Log.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteFrameCache.h"
#include "runtime/render/TextureCache.h"

namespace rt {

namespace {
// Runs `init` on a new sprite and deletes it on failure, so each factory returns either an
// initialised, autoreleased sprite or nullptr.
template <class Init>
Sprite* make(Sprite* sprite, Init init) {
  if (!init(sprite)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}
}  // namespace

Sprite::Sprite() { anchorPoint_ = Vec2(0.5f, 0.5f); }

Sprite::~Sprite() {
  if (texture_) texture_->release();
  if (frame_) frame_->release();
}

Sprite* Sprite::create() {
  return make(new Sprite(), [](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& filename) {
  return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}
Sprite* Sprite::createWithTexture(Texture* texture) {
  return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& filename) {
  Texture* texture = TextureCache::getInstance()->addImage(filename);
  return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
  Texture* texture = TextureCache::getInstance()->addImage(filename);
  return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture* texture) {
  // Checked here because the whole-picture rectangle below is read from the texture.
  if (!texture) return false;
  return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  if (!Node::init()) return false;
  if (!texture) return false;
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame || !Node::init()) return false;
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture* texture) {
  if (texture == texture_) return;
  if (texture) texture->retain();
  if (texture_) texture_->release();
  texture_ = texture;
  // Only a sprite with no usable rectangle takes the whole picture; otherwise the old rectangle
  // stays and now selects from the new texture.
  if (texture_ && (rect_.size.width <= 0 || rect_.size.height <= 0))
    setTextureRect(Rect(Vec2(), texture_->getContentSize()));
}

void Sprite::setTexture(const std::string& filename) {
  // A failed load leaves the current picture in place.
  if (Texture* texture = TextureCache::getInstance()->addImage(filename)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  rect_ = rect;
  rectRotated_ = rotated;
  frameOffset_ = Vec2();
  // An explicit rectangle ends the tie to a frame, so getSpriteFrame builds one from the fields
  // instead.
  if (frame_) {
    frame_->release();
    frame_ = nullptr;
  }
  setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  // Retained first because `frame` may be the one already held, which setTextureRect releases.
  // This reference is the one frame_ keeps.
  frame->retain();
  setTexture(frame->getTexture());
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
  frameOffset_ = frame->getOffset();
  frame_ = frame;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() {
  if (frame_) return frame_;
  if (!texture_) return nullptr;
  // Built anew on each call and not stored in frame_.
  return SpriteFrame::create(texture_, rect_, rectRotated_, frameOffset_, contentSize_);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  // Compares what is shown, not the pointer: another frame object with the same texture, rectangle
  // and turn matches, whatever its offset or original size.
  if (!frame || frame->getTexture() != texture_) return false;
  return frame->getRect() == rect_ && frame->isRotated() == rectRotated_;
}

// For content 100x80, a rectangle 60x40 and offset (5, -10), x is 20 + 5 = 25 and y is 20 - 10 =
// 10. With no trimming and no offset the quad starts at (0, 0).
Rect Sprite::quadInNodeSpace() const {
  // A trimmed frame's rectangle sits off the untrimmed centre by the frame's offset (y up).
  float x = (contentSize_.width - rect_.size.width) * 0.5f + frameOffset_.x;
  float y = (contentSize_.height - rect_.size.height) * 0.5f + frameOffset_.y;
  return Rect(x, y, rect_.size.width, rect_.size.height);
}

void Sprite::draw(Renderer& renderer, const glm::mat3& nodeToWorld) {
  if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  const Color3B& c = getDisplayedColor();
  renderer.drawTexturedQuad(*texture_, rect_, quadInNodeSpace(), nodeToWorld,
                            Color4B(c.r, c.g, c.b, getDisplayedOpacity()), blend_, flippedX_,
                            flippedY_, rectRotated_);
}

}  // namespace rt
