/*
 * Loads an animated scene file, puts its root under a given parent and passes the names of
 * finished sequences to a plain callback. init stores the callback, reads the file and takes over
 * the reader's animation manager; play then starts a sequence, and the manager reports its end to
 * completedAnimationSequenceNamed. The layer holds its own references to root and manager until it
 * is destroyed.
 */
#include "screens/SceneFileLayer.h"

#include "base/Log.h"
#include "runtime/scenefile/SceneFileReader.h"

bool s_bSceneFileEnd = false;

SceneFileLayer* SceneFileLayer::create(rt::Node* parent, const std::string& file,
                                       Callback callback) {
  auto* layer = new SceneFileLayer();
  if (layer->init(parent, file, callback)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool SceneFileLayer::init(rt::Node* parent, const std::string& file, Callback callback) {
  LogLine("SceneFileLayer::init(%s)", file.c_str());
  if (!rt::Layer::init()) return false;
  m_pCallback = callback;
  if (file.empty()) return true;  // made by a file's loader: the file itself is the parent's
  rt::SceneFileReader* reader = rt::SceneFileReader::create(rt::NodeLoaderLibrary::getInstance());
  if (reader == nullptr) return false;
  // Held through the read and released on both ways out; the animation manager is taken from it
  // before the release.
  reader->retain();
  rt::Node* root = reader->readNodeGraphFromFile(file, this);
  if (root == nullptr) {
    reader->release();
    return false;
  }
  // Authored in half the design space: the root doubles it, whatever the file says.
  m_pRoot = root;
  // This reference is the layer's own, so m_pRoot stays valid even after the parent has dropped
  // the node.
  m_pRoot->retain();
  m_pRoot->setScale(2.0f);
  m_pRoot->setAnchorPoint(rt::Vec2(0, 0));
  m_pRoot->setPosition(0, 0);
  setAnimationManager(reader->getAnimationManager());
  if (parent != nullptr) parent->addChild(m_pRoot);
  reader->release();
  return true;
}

SceneFileLayer::~SceneFileLayer() {
  if (m_pAnimationManager != nullptr) {
    // The manager may outlive this layer through other references, so it must forget the layer
    // first or it would report to a deleted object.
    m_pAnimationManager->setDelegate(nullptr);
    m_pAnimationManager->release();
  }
  if (m_pRoot != nullptr) m_pRoot->release();
}

void SceneFileLayer::play(const std::string& name) {
  LogLine("SceneFileLayer::play(%s)", name.c_str());
  if (m_pAnimationManager != nullptr) m_pAnimationManager->runAnimationsForSequenceNamed(name, 0);
}

void SceneFileLayer::setAnimationManager(rt::AnimationManager* manager) {
  LogLine("SceneFileLayer::setAnimationManager");
  // Retained before the old one is released: if both are the same manager, the release cannot
  // destroy it. The delegate is set last for the same reason, since the step between clears it.
  if (manager != nullptr) manager->retain();
  if (m_pAnimationManager != nullptr) {
    m_pAnimationManager->setDelegate(nullptr);
    m_pAnimationManager->release();
  }
  m_pAnimationManager = manager;
  if (manager != nullptr) manager->setDelegate(this);
}

void SceneFileLayer::onEnterTransitionDidFinish() {
  LogLine("SceneFileLayer::onEnterTransitionDidFinish");
  rt::Layer::onEnterTransitionDidFinish();
  m_bEntered = true;
}

bool SceneFileLayer::onTouchBegan(rt::Touch*) {
  LogLine("SceneFileLayer::onTouchBegan");
  return false;  // banners let every touch through
}

bool SceneFileLayer::onAssignMember(rt::Ref*, const std::string& memberName, rt::Node*) {
  LogLine("SceneFileLayer::onAssignMember(%s)", memberName.c_str());
  return true;
}

void SceneFileLayer::completedAnimationSequenceNamed(const std::string& name) {
  LogLine("SceneFileLayer::completedAnimationSequenceNamed(%s)", name.c_str());
  if (m_pCallback != nullptr) m_pCallback(name);
}

SceneFileLoader* SceneFileLoader::loader() {
  auto* loader = new SceneFileLoader();
  loader->autorelease();
  return loader;
}

rt::Node* SceneFileLoader::createNode(rt::Node* parent, rt::SceneFileReader*) {
  return SceneFileLayer::create(parent, "", nullptr);
}
