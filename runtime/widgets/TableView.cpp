/*
 * Scrolls a column of cells by moving one container node behind a clipped view. reloadData asks
 * the data source for the heights, builds the running totals in tops_ and resets the offset; from
 * then on drags and wheel turns go through setContentOffset, which clamps, moves the container and
 * has layoutCells swap cells in and out. Cells in view belong to the container, while those
 * waiting in reusable_ are held by a reference of the list's own. A touch becomes a tap on a cell
 * if it never strays past the slop.
 */
#include "runtime/widgets/TableView.h"

#include <algorithm>

#include "runtime/core/Director.h"
#include "runtime/input/GestureRecognizer.h"
#include "runtime/render/Renderer.h"
#include "runtime/widgets/HitTest.h"

namespace rt {

TableViewCell* TableViewCell::create() { return createAutoreleased<TableViewCell>(); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
  return createAutoreleasedWith<TableView>(
      [&](TableView* table) { return table->initWithViewSize(dataSource, viewSize); });
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
  if (!Layer::init()) return false;
  dataSource_ = dataSource;
  container_ = Node::create();
  if (!container_) return false;
  container_->setAnchorPoint({0, 0});
  addChild(container_);
  setViewSize(viewSize);
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  // The data source is questioned during creation, so it must be ready to answer by then. The view
  // size has to be set first, as the starting offset is computed from it.
  reloadData();
  return true;
}

TableView::~TableView() {
  Director::getInstance()->removeWheelHandler(this);
  // Balances the retain made in recycle.
  for (TableViewCell* cell : reusable_) cell->release();
}

void TableView::setViewSize(const Size& size) {
  viewSize_ = size;
  setContentSize(size);
  setContentOffset(offset_);
}

void TableView::setVerticalFillOrder(FillOrder order) {
  if (order == fillOrder_) return;
  fillOrder_ = order;
  reloadData();
}

void TableView::reloadData() {
  // Walks a copy, since recycle erases from inView_. Queuing the old cells first lets the data
  // source reuse them in the layoutCells call below.
  for (TableViewCell* cell : std::vector<TableViewCell*>(inView_)) recycle(cell);
  inView_.clear();
  // tops_ holds one entry more than there are cells. Heights 50, 30 and 40 give 0, 50, 80, 120, so
  // a cell's height is the difference of two neighbours and the last entry is the total.
  tops_.assign(1, 0.f);
  size_t count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
  for (size_t i = 0; i < count; ++i) {
    float h = std::max(0.f, dataSource_->tableCellSizeForIndex(this, i).height);
    tops_.push_back(tops_.back() + h);
  }
  containerHeight_ = tops_.back();
  container_->setContentSize({viewSize_.width, containerHeight_});
  // From the top of the list.
  offset_ = fillOrder_ == FillOrder::TopDown ? minContainerOffset() : maxContainerOffset();
  container_->setPosition(0, offset_);
  layoutCells();
}

// The offset that lines up the container's top with the view's top. A view of 300 over 1000 units
// of cells gives -700, and the list scrolls between -700 and 0. With 100 units of cells both
// limits are 200, which pins a short list to the top of the view.
float TableView::minContainerOffset() const { return viewSize_.height - containerHeight_; }

float TableView::maxContainerOffset() const { return std::max(0.f, minContainerOffset()); }

void TableView::setContentOffset(float offset) {
  if (!container_) return;
  offset = std::clamp(offset, minContainerOffset(), maxContainerOffset());
  // Compared after clamping, so pulling against an end does not notify the delegate.
  bool moved = offset != offset_;
  offset_ = offset;
  container_->setPosition(0, offset_);
  layoutCells();
  if (moved && delegate_) delegate_->scrollViewDidScroll(this);
}

// With heights 50, 30 and 40, cell 1 has its bottom at 120 - 80 = 40 top-down and at 50 bottom-up.
float TableView::cellBottom(size_t idx) const {
  // Top-down: cell 0's top is the container's top; bottom-up: cell 0's bottom its bottom.
  if (fillOrder_ == FillOrder::TopDown) return containerHeight_ - tops_[idx + 1];
  return tops_[idx];
}

void TableView::recycle(TableViewCell* cell) {
  inView_.erase(std::remove(inView_.begin(), inView_.end(), cell), inView_.end());
  // Taken before removeChild, which may drop the last other reference; the queue then owns this
  // one.
  cell->retain();
  container_->removeChild(cell, true);
  cell->reset();
  reusable_.push_back(cell);
}

TableViewCell* TableView::dequeueCell() {
  if (reusable_.empty()) return nullptr;
  TableViewCell* cell = reusable_.back();
  reusable_.pop_back();
  cell->autorelease();  // the reference the queue held, until the list adopts it again
  return cell;
}

TableViewCell* TableView::cellAtIndex(size_t idx) const {
  for (TableViewCell* cell : inView_) {
    if (cell->getIdx() == idx) return cell;
  }
  return nullptr;
}

void TableView::layoutCells() {
  if (!container_ || tops_.size() < 2) return;
  // The part of the container under the view, in container space.
  const float low = -offset_, high = -offset_ + viewSize_.height;
  const size_t count = tops_.size() - 1;
  auto inView = [&](size_t i) {
    float bottom = cellBottom(i), top = bottom + (tops_[i + 1] - tops_[i]);
    return top > low && bottom < high;
  };
  // Cells leaving the view are recycled before new ones are requested, so a scroll can refill them
  // at once.
  for (TableViewCell* cell : std::vector<TableViewCell*>(inView_)) {
    if (cell->getIdx() >= count || !inView(cell->getIdx())) recycle(cell);
  }
  for (size_t i = 0; i < count; ++i) {
    if (!inView(i) || cellAtIndex(i)) continue;
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, i);
    // An index answered with null stays blank and is asked for again at the next layout.
    if (!cell) continue;
    cell->setIdx(i);
    cell->setAnchorPoint({0, 0});
    // Set once, on entry: scrolling moves the container, so cells already in view stay where they
    // are within it.
    cell->setPosition(0, cellBottom(i));
    if (cell->getParent() != container_) {
      if (cell->getParent()) cell->removeFromParentAndCleanup(false);
      container_->addChild(cell);
    }
    inView_.push_back(cell);
  }
}

TableViewCell* TableView::cellUnder(Vec2 world) const {
  Vec2 local = container_->convertToNodeSpace(world);
  for (TableViewCell* cell : inView_) {
    size_t i = cell->getIdx();
    float bottom = cellBottom(i), height = tops_[i + 1] - tops_[i];
    // The whole width of the view counts as the cell, whatever the cell's own content size.
    if (Rect(0, bottom, viewSize_.width, height).containsPoint(local)) return cell;
  }
  return nullptr;
}

bool TableView::onTouchBegan(Touch* touch) {
  if (trackedTouch_ >= 0 || !isRunning() || !IsShownInTree(this)) return false;
  if (!HitsNode(this, touch->getLocation())) return false;
  trackedTouch_ = touch->getID();
  dragging_ = false;
  return true;
}

void TableView::onTouchMoved(Touch* touch) {
  if (touch->getID() != trackedTouch_) return;
  // Once set, dragging_ stays set until the next touch begins, so a finger that returns to its
  // start still does not tap.
  if (touch->getLocation().distance(touch->getStartLocation()) > GestureRecognizer::kTapSlop)
    dragging_ = true;
  // The finger's travel in the list's own units (the list may sit in a scaled layer).
  Vec2 now = convertToNodeSpace(touch->getLocation());
  // Both points go through the list's own transform, which scrolling does not change. At scale
  // 0.5, a finger moving up 10 adds 20 to the offset, and the cells stay under it.
  Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
  retain();
  autorelease();
  setContentOffset(offset_ + (now.y - before.y));
}

void TableView::onTouchEnded(Touch* touch) {
  if (touch->getID() != trackedTouch_) return;
  trackedTouch_ = -1;
  if (dragging_) return;
  TableViewCell* cell = cellUnder(touch->getLocation());
  if (!cell || !delegate_) return;
  // The delegate may close the list from here.
  retain();
  autorelease();
  cell->retain();
  cell->autorelease();
  delegate_->tableCellTouched(this, cell);
}

void TableView::onTouchCancelled(Touch* touch) {
  if (touch->getID() == trackedTouch_) trackedTouch_ = -1;
}

bool TableView::onMouseWheel(float amount, float x, float y) {
  if (!isRunning() || !IsShownInTree(this) || !HitsNode(this, {x, y})) return false;
  // Turning the wheel away from you goes back up the list.
  setContentOffset(offset_ - amount * kWheelStep);
  return true;
}

void TableView::onEnter() {
  Layer::onEnter();
  Director::getInstance()->addWheelHandler(this);
}

void TableView::onExit() {
  Director::getInstance()->removeWheelHandler(this);
  // Forgotten here, or a list removed in mid-touch would refuse touches once it is shown again.
  trackedTouch_ = -1;
  Layer::onExit();
}

void TableView::visit(Renderer& renderer, const glm::mat3& parentToWorld) {
  if (!isVisible()) return;
  glm::mat3 toWorld = parentToWorld * getNodeToParentTransform();
  glm::vec3 a = toWorld * glm::vec3(0, 0, 1);
  glm::vec3 b = toWorld * glm::vec3(viewSize_.width, viewSize_.height, 1);
  // A negative scale swaps the corners, hence min and abs. A 200 by 300 view at scale 0.5 with its
  // lower left corner at (50, 40) clips to 100 by 150 from that corner.
  renderer.pushClip(
      Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
  Layer::visit(renderer, parentToWorld);
  renderer.popClip();
}

}  // namespace rt
