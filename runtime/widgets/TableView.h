#pragma once
// A vertical scrolling list of cells, filled top-down: cell 0 at the top. A data source says
// how many cells there are, how tall each is and makes the cell for an index; a delegate
// hears of taps on a cell and of scrolling. Only the cells in view exist in the list: a cell
// that scrolls out is kept for reuse (dequeueCell), so a long list costs the nodes of a
// screenful. Drawing is clipped to the view.
//
// It scrolls by drag (clamped at both ends, no overshoot) and by the mouse wheel over it.
// A drag past the tap slop is a scroll and touches no cell. By default it claims and swallows
// touches in its view before ordinary layers (priority kTouchPriority), so the list takes
// them over what lies beneath.
#include <vector>

#include "runtime/core/Layer.h"
#include "runtime/input/TextInput.h"

namespace rt {

class TableView;

class TableViewCell : public Node {
 public:
  static constexpr size_t kInvalidIndex = size_t(-1);
  static TableViewCell* create();
  size_t getIdx() const { return idx_; }
  void setIdx(size_t idx) { idx_ = idx; }
  // Forgets its index on the way to the reuse queue.
  virtual void reset() { idx_ = kInvalidIndex; }

 private:
  size_t idx_ = kInvalidIndex;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual size_t numberOfCellsInTableView(TableView* table) = 0;
  virtual Size cellSizeForTable(TableView*) { return Size(); }
  // Defaults to cellSizeForTable: one size for every cell.
  virtual Size tableCellSizeForIndex(TableView* table, size_t) { return cellSizeForTable(table); }
  // A cell for `idx`, new or from table->dequeueCell(), filled for that index.
  virtual TableViewCell* tableCellAtIndex(TableView* table, size_t idx) = 0;
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual void tableCellTouched(TableView*, TableViewCell*) {}
  virtual void scrollViewDidScroll(TableView*) {}
};

class TableView : public Layer, public WheelHandler {
 public:
  enum class FillOrder { TopDown, BottomUp };
  static constexpr int kTouchPriority = -128;
  // Units the list moves for one notch of the wheel.
  static constexpr float kWheelStep = 48;

  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
  bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);
  ~TableView() override;

  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
  void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
  void setVerticalFillOrder(FillOrder order);
  FillOrder getVerticalFillOrder() const { return fillOrder_; }
  const Size& getViewSize() const { return viewSize_; }
  void setViewSize(const Size& size);

  // Asks the data source again for everything and shows the list from its top.
  void reloadData();
  // A cell that scrolled out, ready to be filled for another index; null when none waits.
  TableViewCell* dequeueCell();
  // The cell showing `idx`, or null when it is not in view.
  TableViewCell* cellAtIndex(size_t idx) const;
  size_t getVisibleCellCount() const { return inView_.size(); }
  const std::vector<TableViewCell*>& getVisibleCells() const { return inView_; }

  // The container's place under the view: y grows as the list scrolls towards its end.
  float getContentOffset() const { return offset_; }
  void setContentOffset(float offset);
  float minContainerOffset() const;
  float maxContainerOffset() const;
  float getContainerHeight() const { return containerHeight_; }
  Node* getContainer() const { return container_; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  bool onMouseWheel(float amount, float x, float y) override;
  void onEnter() override;
  void onExit() override;
  void visit(Renderer& renderer, const glm::mat3& parentToWorld) override;

 protected:
  // Cell idx's bottom edge and height in the container.
  float cellBottom(size_t idx) const;
  void layoutCells();
  void recycle(TableViewCell* cell);
  TableViewCell* cellUnder(Vec2 world) const;

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  FillOrder fillOrder_ = FillOrder::TopDown;
  Size viewSize_;
  Node* container_ = nullptr;
  std::vector<float> tops_;  // distance from the list's top to each cell's top, and the end
  float containerHeight_ = 0;
  float offset_ = 0;
  std::vector<TableViewCell*> inView_;
  std::vector<TableViewCell*> reusable_;
  int trackedTouch_ = -1;
  bool dragging_ = false;
};

}  // namespace rt
