/*
 * Routes fingers to a tree of widgets, collects what the widgets report and draws them. Touch
 * calls record a finger in mFingers, and update then works in a fixed order: owned fingers may be
 * handed over or released, free ones are offered to the widgets under them, widgets report events,
 * and moved fingers settle. Lifting a finger does not wait for update. The finger records belong
 * to mFingers, while widgets merely point at them, so a widget that lives on must be told before
 * its record is deleted. Customize mode replaces this routing with dragging and snapping.
 */
#include "Graphics/GUI/WidgetManager.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "Graphics/SpriteBatch.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {

// Compared after the fraction is cut off, so 12.9 away still snaps and 13 does not.
const float kSnapDistance = 12;
const float kSnapMargin = 4;

// The priority is kept in the kind that addWidget sets; a lower number is offered a finger
// earlier.
int priorityOf(const Widget* widget) {
  return widget->getKind();
}

// Snaps one axis to either end of the bounds, then keeps the centre inside them.
float snapAxis(float p, float low, float high, float margin) {
  float snapped = p;
  if (std::fabs(std::trunc(p - (low + margin))) <= kSnapDistance) {
    snapped = low + margin;
  } else if (std::fabs(std::trunc(p - (high - margin))) <= kSnapDistance) {
    snapped = high - margin;
  }
  // The clamp uses the bare bounds, not the margin: with low 0 and margin 34, a centre at 10 is
  // too far away to snap and stays at 10, while -30 ends at 0.
  if (snapped < low) return low;
  if (snapped > high) return high;
  return snapped;
}

}  // namespace

WidgetManager::WidgetManager(WidgetManagerEventHandler* handler, const Vector2& screenSize)
    : mEventHandler(handler),
      mCustomizeMode(false),
      mCustomizeGrabbed(false),
      mScreenSize(screenSize),
      mEnabled(true),
      mMultiTouch(false),
      mShowFingerDots(false),
      mLayerCount(1),
      mHighestId(-1) {}

WidgetManager::~WidgetManager() {
  for (FingerMap::iterator i = mFingers.begin(); i != mFingers.end(); ++i) delete i->second;
}

void WidgetManager::addWidget(Widget* widget, int priority) {
  widget->mManager = this;
  _noteLayer(widget->getLayer());
  mSceneGraph.getRoot()->addChild(widget);
  widget->setKind(priority);
  const int id = widget->getWidgetNameAsInt();
  if (id > mHighestId) mHighestId = id;
}

void WidgetManager::_noteLayer(int layer) {
  // A layer from a layout may be the largest int; the count stops there instead of wrapping.
  if (layer >= mLayerCount) mLayerCount = layer < INT_MAX ? layer + 1 : INT_MAX;
}

// Ids are compared as decimal text because the node's name holds them. Each call walks the tree;
// with duplicate ids the first in walk order is returned, and null when none matches.
Widget* WidgetManager::getWidget(int id) const {
  char name[PCSNode::NODE_NAME_LENGTH];
  std::snprintf(name, sizeof(name), "%i", id);
  for (Widget* widget = _firstWidget(); widget; widget = _nextWidget(widget))
    if (std::strncmp(widget->getName(), name, PCSNode::NODE_NAME_LENGTH - 1) == 0) return widget;
  return nullptr;
}

void WidgetManager::clearAndDestroyAllWidgets() {
  // A record left naming a freed widget would be routed to it on the finger's next move or up.
  for (FingerMap::iterator i = mFingers.begin(); i != mFingers.end(); ++i) {
    Widget* holder = i->second->owner;
    if (holder == nullptr) continue;
    // The holder is told while it still exists; the record itself stays in mFingers without an
    // owner, so the finger can be offered again once it moves.
    holder->notifyFingerLost(i->first, i->second);
    i->second->owner = nullptr;
  }
  mGrabOffsets.clear();
  Node* root = mSceneGraph.getRoot();
  while (root->getFirstChild() != nullptr) PCSNode::deleteNodeAndChildrenFromTree(root->getFirstChild());
}

// Widgets are only ever linked under widgets, so every node of the walk is one.
Widget* WidgetManager::_firstWidget() const {
  return static_cast<Widget*>(mSceneGraph.getRoot()->getFirstChild());
}

// Depth first, parents before children: a tree of A with children B and C, followed by D, is
// walked A, B, C, D. Without a child the walk climbs until some ancestor has a next sibling, and
// it stops at the root.
Widget* WidgetManager::_nextWidget(Widget* widget) const {
  if (widget->getFirstChild() != nullptr) return static_cast<Widget*>(widget->getFirstChild());
  const PCSNode* root = mSceneGraph.getRoot();
  for (const PCSNode* node = widget; node != root; node = node->getParent())
    if (node->getNextSibling() != nullptr) return static_cast<Widget*>(node->getNextSibling());
  return nullptr;
}

void WidgetManager::_breadthFirst(std::vector<Widget*>& out) const {
  std::deque<PCSNode*> queue;
  for (PCSNode* child = mSceneGraph.getRoot()->getFirstChild(); child; child = child->getNextSibling())
    queue.push_back(child);
  while (!queue.empty()) {
    PCSNode* node = queue.front();
    queue.pop_front();
    out.push_back(static_cast<Widget*>(node));
    for (PCSNode* child = node->getFirstChild(); child; child = child->getNextSibling())
      queue.push_back(child);
  }
}

// Fills mCandidates with the visible widgets under the point, lowest priority number first.
// Widgets met as A(2), B(1), C(2) end up as B, A, C. The vector is a shared member, so its
// contents last only until the next call.
void WidgetManager::_collectCandidates(const Vector2& point, bool limited, int priorityLimit) {
  mCandidates.clear();
  for (Widget* widget = _firstWidget(); widget; widget = _nextWidget(widget)) {
    if (!widget->mVisible) continue;
    widget->_updateAABB();
    if (!widget->mAABB.contains(point)) continue;
    if (limited && priorityOf(widget) >= priorityLimit) continue;
    // Insertion behind every equal priority keeps walk order among ties without a sort buffer.
    std::vector<Widget*>::iterator at = mCandidates.end();
    while (at != mCandidates.begin() && priorityOf(*(at - 1)) > priorityOf(widget)) --at;
    mCandidates.insert(at, widget);
  }
}

void WidgetManager::_focus(Widget* widget, FocusEvent event) {
  if (mEventHandler != nullptr) mEventHandler->handleFocus(widget, event);
}

void WidgetManager::update(float elapsed) {
  if (!mEnabled) return;
  if (mCustomizeMode) {
    updateCustomize();
    return;
  }
  // Held fingers go first so that one released in this pass while moving is offered to other
  // widgets by the next loop, in the same update.
  for (FingerMap::iterator i = mFingers.begin(); i != mFingers.end(); ++i)
    if (i->second->owner != nullptr) _updateHeldFinger(i->first, i->second);
  for (FingerMap::iterator i = mFingers.begin(); i != mFingers.end(); ++i)
    if (i->second->owner == nullptr) _offerFreeFinger(i->first, i->second);
  _sendEvents(elapsed);
  // This must follow the events, since widgets work out drags and pinches from position and
  // previousPosition.
  for (FingerMap::iterator i = mFingers.begin(); i != mFingers.end(); ++i) {
    FingerInfo* finger = i->second;
    if (finger->state != FingerInfo::FS_MOVED) continue;
    finger->previousPosition = finger->position;
    finger->state = FingerInfo::FS_HELD;
  }
}

// A resting finger is put to its holder on every update. A false answer means the widget keeps the
// finger, even when it lies outside the widget's area; true frees it, and being FS_HELD it is not
// offered again before it moves.
void WidgetManager::_updateHeldFinger(int id, FingerInfo* finger) {
  if (finger->state == FingerInfo::FS_MOVED) {
    _handOverOrRelease(id, finger);
    return;
  }
  if (finger->state != FingerInfo::FS_HELD) return;
  Widget* holder = finger->owner;
  holder->_updateAABB();
  if (holder->mAABB.contains(finger->position)) {
    if (!holder->releaseFingerStayed(id, finger)) return;
    _focus(holder, FE_RELEASED_STAYED);
  } else {
    if (!holder->releaseFingerLeft(id, finger)) return;
    _focus(holder, FE_LEFT);
  }
  finger->owner = nullptr;
}

void WidgetManager::_handOverOrRelease(int id, FingerInfo* finger) {
  Widget* holder = finger->owner;
  // Only widgets with a lower priority number than the holder may take over: with a holder at 3,
  // those at 2 or less.
  _collectCandidates(finger->position, true, priorityOf(holder));
  for (Widget* candidate : mCandidates) {
    if (!candidate->acceptNewFingerEntered(id, finger)) continue;
    // The holder loses the finger only after a candidate has accepted, so when all refuse it can
    // go on holding it.
    holder->notifyFingerLost(id, finger);
    finger->owner = candidate;
    _focus(holder, FE_LOST);
    _focus(candidate, FE_ENTERED);
    return;
  }
  holder->_updateAABB();
  if (holder->mAABB.contains(finger->position)) {
    if (!holder->releaseFingerMoved(id, finger)) return;
    _focus(holder, FE_RELEASED_MOVED);
  } else {
    if (!holder->releaseFingerLeft(id, finger)) return;
    _focus(holder, FE_LEFT);
  }
  finger->owner = nullptr;
}

void WidgetManager::_offerFreeFinger(int id, FingerInfo* finger) {
  const bool isNew = finger->state == FingerInfo::FS_NEW;
  if (!isNew && finger->state != FingerInfo::FS_MOVED) return;
  _collectCandidates(finger->position, false, 0);
  for (Widget* candidate : mCandidates) {
    const bool taken =
        isNew ? candidate->acceptNewFingerDown(id, finger) : candidate->acceptNewFingerEntered(id, finger);
    if (!taken) continue;
    finger->owner = candidate;
    if (isNew) finger->state = FingerInfo::FS_HELD;
    _focus(candidate, isNew ? FE_DOWN : FE_ENTERED);
    break;
  }
  // A finger nobody wanted waits, unoffered, until it moves.
  if (finger->state == FingerInfo::FS_NEW) finger->state = FingerInfo::FS_HELD;
}

void WidgetManager::_sendEvents(float elapsed) {
  // One record serves the whole walk, so a field that a widget does not write still holds what an
  // earlier widget left there.
  Widget::WidgetActionRet record = {false, 0, 0, 0, 0};
  for (Widget* widget = _firstWidget(); widget; widget = _nextWidget(widget)) {
    if (!widget->mVisible) continue;
    if (widget->update(elapsed, record) && mEventHandler != nullptr)
      mEventHandler->handleEvent(widget->getWidgetNameAsInt(), record, widget);
  }
}

bool WidgetManager::touchDown(int id, Vector2 position) {
  if (!mEnabled) return false;
  // With single touch a second finger is refused here, even one repeating the known id, so the
  // replacement below happens only with multi-touch.
  if (!mMultiTouch && !mFingers.empty()) return false;
  FingerMap::iterator old = mFingers.find(id);
  if (old != mFingers.end()) {
    Logger::printf("Orvane", Logger::DEBUG,
                   "WidgetManager::touchDown WARNING - new finger with same ID [%d] as existing finger!  "
                   "removing old finger!\n",
                   id);
    // The old finger is lifted properly first; overwriting its map entry would leak the record and
    // leave its owner holding it.
    _releaseFinger(old, true);
  }
  mFingers[id] = new FingerInfo{FingerInfo::FS_NEW, position, position, nullptr};
  return true;
}

// previousPosition is left alone, so several moves between two updates add up: from 10 to 15 to 22
// is seen as one move of 12.
void WidgetManager::touchMoved(int id, Vector2 position, Vector2 /*previousPosition*/) {
  if (!mEnabled) return;
  FingerMap::iterator found = mFingers.find(id);
  if (found == mFingers.end()) {
    Logger::printf("Orvane", Logger::DEBUG, "touchMoved ERROR - moved finger not found in map! %d\n", id);
    return;
  }
  FingerInfo* finger = found->second;
  // Not yet routed: it is still a new finger, put down where it is now.
  if (finger->state != FingerInfo::FS_NEW) finger->state = FingerInfo::FS_MOVED;
  finger->position = position;
}

void WidgetManager::touchUp(int id, Vector2 /*position*/) {
  if (!mEnabled) return;
  FingerMap::iterator found = mFingers.find(id);
  if (found == mFingers.end()) {
    Logger::printf("Orvane", Logger::DEBUG,
                   "touchUp WARNING - removed finger not found in map! [%d]  fingerCount:%d\n", id,
                   static_cast<int>(mFingers.size()));
    return;
  }
  _releaseFinger(found, false);
}

void WidgetManager::_releaseFinger(FingerMap::iterator found, bool offerAnyState) {
  const int id = found->first;
  FingerInfo* finger = found->second;
  // A tap shorter than a frame still presses and releases.
  if (finger->owner == nullptr && (offerAnyState || finger->state == FingerInfo::FS_NEW))
    _pressFirstWidget(id, finger);
  if (finger->owner != nullptr) {
    finger->owner->releaseFingerUp(id, finger);
    _focus(finger->owner, FE_UP);
  }
  delete finger;
  mFingers.erase(found);
  Logger::printf("Orvane", Logger::DEBUG, "WidgetManager::touchUp - removed finger, fingerCount:%d\n",
                 static_cast<int>(mFingers.size()));
}

// Takes the first willing widget in walk order, without the priority sort of _collectCandidates.
// If none accepts, the finger stays unowned and no focus event is sent.
void WidgetManager::_pressFirstWidget(int id, FingerInfo* finger) {
  for (Widget* widget = _firstWidget(); widget; widget = _nextWidget(widget)) {
    if (!widget->mVisible) continue;
    widget->_updateAABB();
    if (!widget->mAABB.contains(finger->position) || !widget->acceptNewFingerDown(id, finger)) continue;
    finger->owner = widget;
    finger->state = FingerInfo::FS_HELD;
    _focus(widget, FE_DOWN);
    return;
  }
}

// The fingers are taken away, not lifted: holders get notifyFingerLost, and no focus event is
// sent. Afterwards every widget is reset, hidden ones and those without a finger included.
void WidgetManager::_clearFingers() {
  Logger::printf("Orvane", Logger::DEBUG, "_clearFingers()\n");
  for (FingerMap::iterator i = mFingers.begin(); i != mFingers.end(); ++i) {
    FingerInfo* finger = i->second;
    if (finger->owner != nullptr) {
      Logger::printf("Orvane", Logger::DEBUG, "  finger [%d][%p] had focus widget!\n", i->first,
                     static_cast<void*>(finger));
      finger->owner->notifyFingerLost(i->first, finger);
    }
    delete finger;
  }
  for (Widget* widget = _firstWidget(); widget; widget = _nextWidget(widget)) widget->reset();
  mFingers.clear();
}

void WidgetManager::drawAll(SpriteBatch& batch) {
  if (_firstWidget() == nullptr) return;
  _drawWidgets(batch, -1, -1);
  if (mShowFingerDots) _drawFingerDots(batch);
}

void WidgetManager::drawLayerRange(SpriteBatch& batch, int minLayer, int maxLayer) {
  _drawWidgets(batch, minLayer, maxLayer);
}

// A limit of -1 leaves that side open, and both limits are inclusive: 2 and 4 draw layers 2, 3 and
// 4, while -1 and 4 draw everything up to 4.
void WidgetManager::_drawWidgets(SpriteBatch& batch, int minLayer, int maxLayer) {
  const AABB cull(Vector2::Zero, mScreenSize);
  for (Widget* widget = _firstWidget(); widget; widget = _nextWidget(widget)) {
    if (!widget->mVisible) continue;
    const int layer = widget->getLayer();
    if ((minLayer != -1 && layer < minLayer) || (maxLayer != -1 && layer > maxLayer)) continue;
    _drawWidget(batch, widget, cull);
  }
}

void WidgetManager::_drawWidget(SpriteBatch& batch, Widget* widget, const AABB& cull) {
  if (mCustomizeMode && !mCustomizeGrabbed && widget->mCustomizable) {
    // The wobble says "you may drag me"; it may carry the widget past the screen edge, so no culling.
    const int r1 = std::rand();
    const int r2 = std::rand();
    const float d = (r1 & 100) * 0.01f;
    const float a = (r2 % 100) * 0.06283186f;
    widget->mDrawOffset = Vector2(-d * std::sin(a), d * std::cos(a));
    widget->draw(&batch);
    return;
  }
  // Culled by the unrotated size whatever the orientation.
  const Vector2 half = widget->getSize() * 0.5f;
  const Vector2 centre = widget->getWorldPosition();
  if (AABB(centre - half, centre + half).intersects(cull)) widget->draw(&batch);
}

void WidgetManager::_drawFingerDots(SpriteBatch& batch) {
  if (!mFingerDotTexture) return;
  const float side = ScreenCoord(Vector2(0.05f, 0), Vector2::Zero).toScreen().x;
  for (FingerMap::const_iterator i = mFingers.begin(); i != mFingers.end(); ++i)
    batch.drawQuad(mFingerDotTexture, i->second->position, 0, Vector2(side, side), Color::White,
                   VCBM_MODULATE);
}

AABB WidgetManager::getBoundingArea() {
  AABB area;
  std::vector<Widget*> widgets;
  _breadthFirst(widgets);
  for (Widget* widget : widgets) {
    widget->_updateAABB();
    area.expandToInclude(widget->mAABB);
  }
  return area;
}

void WidgetManager::reloadFonts() {
  std::vector<Widget*> widgets;
  _breadthFirst(widgets);
  for (Widget* widget : widgets) widget->reloadFont();
}

void WidgetManager::updateCustomize() {
  for (FingerMap::iterator i = mFingers.begin(); i != mFingers.end(); ++i) _customizeFinger(i->second);
}

void WidgetManager::_customizeFinger(FingerInfo* finger) {
  if (finger->state == FingerInfo::FS_MOVED && finger->owner != nullptr) {
    Widget* held = finger->owner;
    std::map<Widget*, Vector2>::const_iterator grab = mGrabOffsets.find(held);
    if (grab == mGrabOffsets.end()) return;
    const AABB bounds =
        held->mCustomizeBounds.valid ? held->mCustomizeBounds : AABB(Vector2::Zero, mScreenSize);
    held->setLocalPosition(_snapWidget(held, finger->position - grab->second, bounds));
    mCustomizeGrabbed = true;
    return;
  }
  if (finger->state != FingerInfo::FS_NEW) return;
  for (Widget* widget = _firstWidget(); widget; widget = _nextWidget(widget)) {
    if (!widget->mVisible || !widget->mCustomizable) continue;
    widget->_updateAABB();
    if (!widget->mAABB.contains(finger->position)) continue;
    finger->owner = widget;
    finger->state = FingerInfo::FS_HELD;
    // Keeps the gap between finger and widget so that the widget does not jump: grabbed at 110
    // with the widget at 100 gives 10, and moving to 150 asks for 140 before snapping.
    mGrabOffsets[widget] = finger->position - widget->getLocalPosition();
    mCustomizeGrabbed = true;
    return;
  }
}

Vector2 WidgetManager::_snapWidget(Widget* widget, Vector2 position, AABB bounds) {
  Vector2 margin(0, 0);
  // The margin puts the widget's edge 4 inside the bounds: 60 wide with bounds starting at 0, the
  // margin is 34 and a centre at 40 snaps to 34. A nonzero mSnapToCentre snaps the centre itself
  // to the bounds.
  if (widget->mSnapToCentre == 0) margin = widget->getSize() * 0.5f + Vector2(kSnapMargin, kSnapMargin);
  return Vector2(snapAxis(position.x, bounds.min.x, bounds.max.x, margin.x),
                 snapAxis(position.y, bounds.min.y, bounds.max.y, margin.y));
}

}  // namespace Orvane
