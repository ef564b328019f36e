/*
 * Loads ranked records from a JSON file and shows them in a scrolling table with a panel, a
 * caption and a close button. init settles the score format and loads the records before it
 * reloads the table, because the table uses this layer as its data source. Cells are built once
 * with tagged texts and refilled when reused, each row finding its record by rank.
 * visibleTableView shows or hides the four parts together, and closing is handed to the parent
 * when it is a LegendHost. The layer owns the CellData objects.
 */
#include "Layer/LegendListLayer.h"

#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include <picojson.h>

#include "base/Log.h"
#include "runtime/files/FileUtils.h"
#include "runtime/render/Sprite.h"
#include "runtime/widgets/Menu.h"
#include "runtime/widgets/MenuItem.h"
#include "ui/Text.h"

namespace {

// The score column's format comes from the caller; only "%d" (with flags and width) and "%%"
// may appear, exactly one int, or the number is shown plain.
bool TakesOneInt(const std::string& format) {
  // Traced on "%05d": the flags and width "05" are skipped, 'd' counts one int, and the result is
  // true. "%s" fails at once, "%d/%d" counts two and "100%%" counts none, so all three are
  // refused. A precision or length modifier, as in "%.2d" or "%ld", is refused too.
  int ints = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::strchr("-+ 0#123456789", format[i]) != nullptr) ++i;
    if (i >= format.size() || (format[i] != 'd' && format[i] != 'i')) return false;
    ++ints;
  }
  return ints == 1;
}

// A JSON number as an int, truncated toward zero; false outside the int range (casting 1e300
// to int is undefined).
bool ToInt(const picojson::value& v, int* out) {
  if (!v.is<double>()) return false;
  // Truncating before the range test lets 2147483647.9 pass as 2147483647; -3.7 becomes -3.
  double d = std::trunc(v.get<double>());
  // Written as a negated "inside the range" so that NaN, which fails both comparisons, is refused
  // as well.
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return false;
  *out = static_cast<int>(d);
  return true;
}

}  // namespace

LegendListLayer* LegendListLayer::create(const std::string& file, const std::string& scoreFormat) {
  auto* layer = new LegendListLayer();
  if (layer->init(file, scoreFormat)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

LegendListLayer::~LegendListLayer() {
  // The array holds plain pointers made with new in loadCSVFile, so each record has to be deleted
  // here.
  for (int i = 0; i < m_cells.m_nNum; ++i) delete m_cells.m_pBuf[i];
}

bool LegendListLayer::init(const std::string& file, const std::string& scoreFormat) {
  if (!rt::Layer::init()) return false;
  // This string later goes to snprintf with a single int; a format asking for anything else would
  // read arguments that were not passed.
  m_strFormat = TakesOneInt(scoreFormat) ? scoreFormat : "%d";
  if (m_strFormat != scoreFormat)
    LogLine("legend list: score format \"%s\" refused", scoreFormat.c_str());
  // A failed load is only logged: m_cells stays empty and init goes on with a table of no rows.
  loadCSVFile(file);

  // One touch at a time, swallowed while shown; the table and the close button register
  // after the layer and are asked first.
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(rt::TableView::kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);

  m_pTableView = rt::TableView::create(this, rt::Size(600, 620));
  m_pTableView->setDelegate(this);
  m_pTableView->setVerticalFillOrder(rt::TableView::FillOrder::TopDown);
  m_pTableView->setAnchorPoint(rt::Vec2(0, 0));
  m_pTableView->setPosition(20, 250);
  addChild(m_pTableView, 4);
  m_pTableView->reloadData();
  m_pTableView->setVisible(false);

  m_pPanel = rt::Sprite::create("wood.png");
  // A blank sprite stands in for a missing picture, because visibleTableView uses m_pPanel without
  // a null check.
  if (m_pPanel == nullptr) m_pPanel = rt::Sprite::create();
  m_pPanel->setAnchorPoint(rt::Vec2(0.5f, 0));
  m_pPanel->setPosition(320, 870);
  addChild(m_pPanel, 10);
  m_pPanel->setVisible(false);

  m_pCaption = Text::create("永世名人一覧\n〜2015.3.6", 30, 2);
  m_pCaption->setPosition(320, 910);
  addChild(m_pCaption, 100);
  m_pCaption->setVisible(false);

  auto* close = rt::MenuItemImage::create("btn_close.png", "btn_close_select.png",
                                          [this](rt::Ref* sender) { clickClose(sender); });
  // Without a button image the menu is created empty, so m_pCloseMenu can still be positioned and
  // hidden.
  m_pCloseMenu = close ? rt::Menu::create({close}) : rt::Menu::create();
  m_pCloseMenu->setPosition(570, 910);
  addChild(m_pCloseMenu, 101);

  // Has to come after all four parts exist, since it dereferences each of them. The list starts
  // hidden.
  visibleTableView(false);
  return true;
}

void LegendListLayer::loadCSVFile(const std::string& file) {
  std::string path = rt::FileUtils::getInstance()->findFile(file);
  LogLine("filePath[%s]", path.c_str());
  std::error_code error;
  // The overload taking an error code reports a failure as false instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    LogLine("file[%s] is not found", file.c_str());
    return;
  }
  const auto size = std::filesystem::file_size(path, error);
  // The limit is 1048576 bytes, and a file of exactly that size is still read. The error is tested
  // first because the size means nothing after a failure.
  if (error || size > kMaxFileBytes) {
    LogLine("legend list: %s is larger than %zu bytes; not read", file.c_str(), kMaxFileBytes);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    LogLine("file[%s] is not found", file.c_str());
    return;
  }

  picojson::value root;
  std::string parseError;
  try {
    picojson::parse(root, text.begin(), text.end(), &parseError);
  } catch (const std::exception& e) {
    // The parser throws on numbers it cannot hold (1e999).
    parseError = e.what();
  }
  if (!parseError.empty()) {
    LogLine("legend list: %s is no JSON: %s", file.c_str(), parseError.c_str());
    return;
  }
  // The order matters: count and get need an object, and the member must be present before its
  // type is looked at.
  if (!root.is<picojson::object>() || !root.get<picojson::object>().count("array") ||
      !root.get("array").is<picojson::array>()) {
    LogLine("legend list: %s has no \"array\" of records", file.c_str());
    return;
  }
  int index = 0;
  for (const picojson::value& element : root.get("array").get<picojson::array>()) {
    // Counted before the checks, so the log gives the record's place in the file, starting at 1,
    // even when earlier ones were skipped.
    ++index;
    CellData data;
    // A missing member reads as a JSON null and fails its type test, so it is skipped like a wrong
    // type. The object test must come first because get(key) needs an object.
    if (!element.is<picojson::object>() || !element.get("name").is<std::string>() ||
        !ToInt(element.get("rank"), &data.rank) || !ToInt(element.get("score"), &data.score)) {
      LogLine(
          "legend list: record %d of %s skipped (a member missing, of the wrong type or out "
          "of range)",
          index, file.c_str());
      continue;
    }
    data.name = element.get("name").get<std::string>();
    LogLine("%s => %d", data.name.c_str(), data.score);
    m_cells.push(new CellData(data));
  }
}

void LegendListLayer::visibleTableView(bool show) {
  m_bVisible = show;
  m_pTableView->setVisible(show);
  m_pPanel->setVisible(show);
  m_pCaption->setVisible(show);
  m_pCloseMenu->setVisible(show);
}

void LegendListLayer::clickClose(rt::Ref*) {
  // The cast also yields null when there is no parent, so a detached list takes the fallback
  // below.
  if (auto* host = dynamic_cast<LegendHost*>(getParent())) {
    host->touchLegend();
    return;
  }
  // Not inside the title scene: close the list itself rather than call into something else.
  LogLine("legend list: the parent is not the title scene; closing the list");
  visibleTableView(false);
}

int LegendListLayer::getData(int row) const {
  // Among duplicate ranks the earliest record wins. The result 0 also means "no match", so such a
  // row shows the first record; with no records at all, record(0) returns null and fill blanks the
  // texts.
  for (int k = 0; k < m_cells.m_nNum; ++k)
    if (m_cells.m_pBuf[k]->rank == row) return k;
  return 0;
}

size_t LegendListLayer::numberOfCellsInTableView(rt::TableView*) {
  return static_cast<size_t>(m_cells.m_nNum);
}

rt::Size LegendListLayer::cellSizeForTable(rt::TableView*) { return rt::Size(600, 48); }

std::string LegendListLayer::formatScore(int score) const {
  // A wide format such as "%200d" is cut to 127 characters rather than overrunning the buffer.
  char text[128];
  std::snprintf(text, sizeof text, m_strFormat.c_str(), score);
  return text;
}

void LegendListLayer::fill(rt::TableViewCell* cell, size_t row) {
  const CellData* data = record(getData(static_cast<int>(row)));
  char rank[32];
  std::snprintf(rank, sizeof rank, "%d位", static_cast<int>(row) + 1);
  // The casts give null when a cell has no text under the tag, and that column is then skipped.
  if (auto* t = dynamic_cast<Text*>(cell->getChildByTag(kTagRank))) t->setString(rank);
  if (auto* t = dynamic_cast<Text*>(cell->getChildByTag(kTagName)))
    t->setString(data ? data->name : "");
  if (auto* t = dynamic_cast<Text*>(cell->getChildByTag(kTagScore)))
    t->setString(data ? formatScore(data->score) : "");
}

rt::TableViewCell* LegendListLayer::tableCellAtIndex(rt::TableView* table, size_t idx) {
  // A reused cell already has its background and three texts. fill sets every one of them, blank
  // if need be, so nothing of the former row remains.
  if (rt::TableViewCell* reused = table->dequeueCell()) {
    fill(reused, idx);
    return reused;
  }
  rt::TableViewCell* cell = rt::TableViewCell::create();
  rt::Sprite* back = rt::Sprite::create("wood_sprite.png");
  if (back == nullptr) back = rt::Sprite::create();
  back->setAnchorPoint(rt::Vec2(0, 0));
  back->setPosition(0, 0);
  cell->addChild(back, 0, kTagBack);
  const struct {
    float x;
    int tag;
  } columns[] = {{50, kTagRank}, {280, kTagName}, {530, kTagScore}};
  for (const auto& column : columns) {
    Text* text = Text::create("", 30, 2);
    text->setAnchorPoint(rt::Vec2(0, 0));
    text->setPosition(column.x, 20);
    cell->addChild(text, 1, column.tag);
  }
  fill(cell, idx);
  return cell;
}

bool LegendListLayer::onTouchBegan(rt::Touch*) {
  // Hidden, the list must not swallow the title menu's taps.
  for (const rt::Node* n = this; n != nullptr; n = n->getParent())
    if (!n->isVisible()) return false;
  // There is no position test: while shown, the list claims touches that land outside the table
  // and panel too.
  return m_bVisible;
}
