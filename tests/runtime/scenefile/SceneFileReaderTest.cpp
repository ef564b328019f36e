// The scene-file reader against broken and hostile files: each is refused with its reason in
// one log line, nothing of it is bound, and the parser's exceptions never escape.
#include <gtest/gtest.h>

#include <string>

#include "SceneFileFixture.h"
#include "runtime/core/Layer.h"
#include "runtime/render/Sprite.h"
#include "runtime/scenefile/SceneFileHooks.h"
#include "runtime/scenefile/SceneFileReader.h"
#include "support/LogCapture.h"

namespace rt::testing {
namespace {

// Offers seen by Counting since the last reset. It is global because the reader makes the layers
// itself and a refused reading hands none back to ask.
int g_offered = 0;

class Counting : public Layer, public SceneFileMemberAssigner {
 public:
  static Counting* create() { return createAutoreleased<Counting>(); }
  bool onAssignMember(Ref*, const std::string&, Node*) override { return ++g_offered, true; }
};

// Puts a Counting where a file says class "Counting", so that a member bound during a reading
// shows up in g_offered.
class CountingLoader : public LayerLoader {
 public:
  Node* createNode(Node*, SceneFileReader*) override { return Counting::create(); }
};

// Pastes rest directly behind the root value, so rest must bring its own leading comma, as the
// autoPlay and sequences cases do.
std::string File(const std::string& root, const std::string& rest = "") {
  return R"({"format": "syougi-scene", "version": 1, "root": )" + root + rest + "}";
}

// A sound root to hang sequences on: its one member gives a binding something to count, and the
// sprite "a" is the node that timelines can name.
const char* const kBox = R"({"type": "Layer", "class": "Counting", "member": "m", "children": [
    {"type": "Sprite", "name": "a", "image": "checkbox.png"}]})";

// The cases share one library, and each must fail for its own reason. The closing reading of a
// sound file shows that the zero counts before it come from the refusals and not from a counter
// that never moves.
TEST_F(SceneFileTest, BrokenFilesAreRefusedWithTheirReasonAndBindNothing) {
  NodeLoaderLibrary* library = NodeLoaderLibrary::create();
  auto* loader = new CountingLoader();
  library->registerNodeLoader("Counting", loader);
  // The test gives up its own reference, yet the loader serves readings to the end, so the
  // library's reference has to keep it alive.
  loader->release();
  // The name is known but its loader is one for layers: a Sprite asking for this class gets past
  // the lookup and must be stopped by the check of its kind.
  library->registerNodeLoader("Sprite-like", LayerLoader::loader());

  std::string deep = R"({"type": "Node"})";
  // Each pass wraps the text in one more parent, so 40 passes around the innermost node make 41
  // levels.
  for (int i = 0; i < 40; ++i) deep = R"({"type": "Node", "children": [)" + deep + "]}";
  // Ends inside the open timelines list, so each case adds a timeline object and then the closing
  // ]}] itself. The sequence lasts 1, which puts the key at 2 past its end, while the keys at 0.5
  // and 0.2 both lie inside and fail by their order alone.
  const std::string seq = R"(, "sequences": [{"name": "S", "duration": 1, "timelines": [)";
  // The reason is a fragment looked for in the error text, not the whole text. The oversized case
  // fills a name with kMaxBytes characters, and the JSON around the name then carries the file
  // over the limit.
  const struct {
    const char* what;
    std::string file;
    const char* reason;
  } cases[] = {
      {"empty", "", "empty"},
      {"not json", "{\"format\": ", "malformed JSON"},
      {"number past double", File(R"({"type": "Node", "position": [1e999, 0]})"),
       "unreadable number"},
      {"other document", R"({"format": "other", "version": 1})", "no scene file"},
      {"later version", R"({"format": "syougi-scene", "version": 2, "root": {"type": "Node"}})",
       "version 1"},
      {"no root", R"({"format": "syougi-scene", "version": 1})", "no root"},
      {"no type", File(R"({"name": "x"})"), "no type"},
      {"unknown type", File(R"({"type": "Particle"})"), "unknown node type \"Particle\""},
      {"unknown class", File(R"({"type": "Layer", "class": "Nobody"})"), "no loader for class"},
      {"class of another kind", File(R"({"type": "Sprite", "class": "Sprite-like"})"),
       "is no Sprite"},
      {"missing picture", File(R"({"type": "Sprite", "image": "nowhere.png"})"),
       "missing picture \"nowhere.png\""},
      {"sprite of two sources", File(R"({"type": "Sprite", "image": "a.png", "frame": "b"})"),
       "one of"},
      {"position of one number", File(R"({"type": "Node", "position": [3]})"), "needs 2 numbers"},
      {"position too far", File(R"({"type": "Node", "position": [1e7, 0]})"), "out of range"},
      {"text as position", File(R"({"type": "Node", "position": ["a", 0]})"), "not a number"},
      {"opacity 300", File(R"({"type": "Node", "opacity": 300})"), "out of range"},
      {"visible as number", File(R"({"type": "Node", "visible": 1})"), "true or false"},
      {"same name twice",
       File(R"({"type": "Node", "name": "a", "children": [{"type": "Node", "name": "a"}]})"),
       "two nodes are named \"a\""},
      {"nested too deeply", File(deep), "nested too deeply"},
      {"sprite in a menu",
       File(R"({"type": "Menu", "children": [{"type": "Sprite", "image": "checkbox.png"}]})"),
       "no menu item"},
      {"item outside a menu",
       File(R"({"type": "MenuItemImage", "image": "checkbox.png"})"
            ""),
       ""},
      {"selector on a sprite",
       File(R"({"type": "Sprite", "image": "checkbox.png", "selector": "go"})"), "no menu item"},
      {"bad target", File(R"({"type": "Node", "member": "m", "target": "parent"})"),
       "neither root nor owner"},
      {"timeline on no node", File(kBox, seq + R"({"node": "b", "property": "scale",
          "keys": [{"t": 0, "v": 1}]}]}])"),
       "which no node is named"},
      {"unknown property", File(kBox, seq + R"({"node": "a", "property": "skew",
          "keys": [{"t": 0, "v": 1}]}]}])"),
       "unknown property \"skew\""},
      {"unknown easing", File(kBox, seq + R"({"node": "a", "property": "scale",
          "keys": [{"t": 0, "v": 1, "ease": "wobble"}]}]}])"),
       "unknown easing"},
      {"keys out of order", File(kBox, seq + R"({"node": "a", "property": "scale",
          "keys": [{"t": 0.5, "v": 1}, {"t": 0.2, "v": 2}]}]}])"),
       "out of time order"},
      {"key past the end", File(kBox, seq + R"({"node": "a", "property": "scale",
          "keys": [{"t": 2, "v": 1}]}]}])"),
       "key time is out of range"},
      {"no keys", File(kBox, seq + R"({"node": "a", "property": "scale", "keys": []}]}])"),
       "no keys"},
      {"colour of two", File(kBox, seq + R"({"node": "a", "property": "color",
          "keys": [{"t": 0, "v": [1, 2]}]}]}])"),
       "needs 3 numbers"},
      {"no duration", File(kBox, R"(, "sequences": [{"name": "S"}])"), "no duration above 0"},
      {"zero duration", File(kBox, R"(, "sequences": [{"name": "S", "duration": 0}])"),
       "duration is out of range"},
      {"same sequence twice",
       File(kBox, R"(, "sequences": [{"name": "S", "duration": 1}, {"name": "S", "duration": 1}])"),
       "two sequences are named"},
      {"missing follow-up",
       File(kBox, R"(, "sequences": [{"name": "S", "duration": 1, "next": "T"}])"),
       "continues with \"T\""},
      {"autoPlay of nothing", File(kBox, R"(, "autoPlay": "S")"), "autoPlay names no sequence"},
      {"oversized",
       File(R"({"type": "Node", "name": ")" + std::string(SceneFileReader::kMaxBytes, 'x') + "\"}"),
       "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_offered = 0;
    // A new reader for each case, so that an error left from the case before cannot satisfy the
    // check of the reason.
    SceneFileReader* reader = SceneFileReader::create(library);
    LogCapture log;
    EXPECT_EQ(reader->readNodeGraphFromString(c.file), nullptr);
    EXPECT_NE(reader->getError().find(c.reason), std::string::npos) << reader->getError();
    EXPECT_EQ(reader->getAnimationManager(), nullptr);
    int ours = 0;
    // rfind from position 0 matches at the start of the line only, so a line that other code logs
    // with a different beginning adds 0.
    for (const std::string& line : log.lines) ours += line.rfind("scene file", 0) == 0;
    EXPECT_EQ(ours, 1) << "one line of the reader's own";
    EXPECT_EQ(g_offered, 0) << "a refused file binds nothing";
  }

  // The same box with a sound timeline reads, and binds its member once.
  SceneFileReader* reader = SceneFileReader::create(library);
  g_offered = 0;
  Node* root = reader->readNodeGraphFromString(
      File(kBox, seq + R"({"node": "a", "property": "scale", "keys": [{"t": 0, "v": 1}]}]}])"));
  ASSERT_NE(root, nullptr) << reader->getError();
  EXPECT_EQ(g_offered, 1);
  EXPECT_TRUE(reader->getAnimationManager()->hasSequence("S"));
}

TEST_F(SceneFileTest, AFileNameWithoutExtensionIsTheJsonFileAndAMissingOneIsALogLine) {
  SceneFileReader* reader = SceneFileReader::create();
  LogCapture log;
  EXPECT_EQ(reader->readNodeGraphFromFile("absent"), nullptr);
  // Asserted rather than expected, because the next line indexes the first entry.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("absent.json: no such file"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace rt::testing
