#pragma once
// A parent for many sprites of one texture (the pieces of "koma.png"). The device draws each
// sprite as its own quad, so the batch is a plain parent that insists on sprite children;
// the stated capacity is only a hint and the batch grows past it.
#include <algorithm>
#include <string>

#include "runtime/core/Node.h"
#include "runtime/render/Texture.h"

namespace rt {

class SpriteBatchNode : public Node {
 public:
  static constexpr size_t kDefaultCapacity = 29;

  static SpriteBatchNode* create(const std::string& filename, size_t capacity = kDefaultCapacity);
  static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);
  ~SpriteBatchNode() override;

  bool initWithTexture(Texture* texture, size_t capacity);
  Texture* getTexture() const { return texture_; }
  // The stated capacity, or the number of children once they outgrow it.
  size_t getCapacity() const { return std::max(capacity_, children_.size()); }

 protected:
  SpriteBatchNode() = default;
  // Only sprites join a batch; anything else is refused with a log line.
  bool acceptsChild(Node* child) const override;

  Texture* texture_ = nullptr;
  size_t capacity_ = kDefaultCapacity;
};

}  // namespace rt
