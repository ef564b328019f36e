#pragma once
// The list of lifetime Meijin title holders, shown by the title scene over its menu: a wooden
// panel, a heading and a scrolling table read once from a JSON data file ({"array": [{"rank",
// "name", "score"}, ...]}). Hidden it takes no touches; shown it takes every touch, so the
// title menu beneath never sees a tap meant for the list.

#include <string>

#include "base/AArray.h"
#include "runtime/core/Layer.h"
#include "runtime/widgets/TableView.h"

class Text;
namespace rt {
class Menu;
class Sprite;
}  // namespace rt

// What the list's close button asks its parent to do: the title scene switches back to its
// menu.
class LegendHost {
 public:
  virtual ~LegendHost() = default;
  virtual void touchLegend() = 0;
};

class LegendListLayer : public rt::Layer,
                        public rt::TableViewDataSource,
                        public rt::TableViewDelegate {
 public:
  struct CellData {
    int rank = 0;
    std::string name;
    int score = 0;
  };

  static constexpr int kTagBack = 111;
  static constexpr int kTagRank = 112;
  static constexpr int kTagName = 113;
  static constexpr int kTagScore = 114;
  // A data file larger than this is refused unread: a list of title holders is a few lines.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // `scoreFormat` is a printf format taking exactly one int.
  static LegendListLayer* create(const std::string& file, const std::string& scoreFormat);
  bool init(const std::string& file, const std::string& scoreFormat);
  ~LegendListLayer() override;

  void loadCSVFile(const std::string& file);
  void visibleTableView(bool show);
  bool isShown() const { return m_bVisible; }
  void clickClose(rt::Ref* sender);
  // The index of the first record whose rank is `row`, or 0.
  int getData(int row) const;
  int recordCount() const { return m_cells.m_nNum; }
  const CellData* record(int k) const {
    return k >= 0 && k < m_cells.m_nNum ? m_cells.m_pBuf[k] : nullptr;
  }

  size_t numberOfCellsInTableView(rt::TableView* table) override;
  rt::Size cellSizeForTable(rt::TableView* table) override;
  rt::TableViewCell* tableCellAtIndex(rt::TableView* table, size_t idx) override;
  void tableCellTouched(rt::TableView*, rt::TableViewCell*) override {}
  void scrollViewDidScroll(rt::TableView*) override {}

  bool onTouchBegan(rt::Touch* touch) override;

  AArray<CellData*> m_cells;
  rt::TableView* m_pTableView = nullptr;
  rt::Sprite* m_pPanel = nullptr;
  Text* m_pCaption = nullptr;
  rt::Menu* m_pCloseMenu = nullptr;
  std::string m_strFormat;
  bool m_bVisible = false;

 private:
  std::string formatScore(int score) const;
  void fill(rt::TableViewCell* cell, size_t row);
};
