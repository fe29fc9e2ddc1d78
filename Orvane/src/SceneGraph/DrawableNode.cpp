/*
 * Extends Node with an integer layer. Copying runs the base class copy first, then carries the
 * layer over; setLayer only stores the value and notifies nobody.
 */
#include "SceneGraph/DrawableNode.h"

namespace Orvane {

DrawableNode::DrawableNode(const std::string& name, int kind) : Node(name, kind), mLayer(0) {}

DrawableNode::DrawableNode(const DrawableNode& other) : Node(other), mLayer(other.mLayer) {}

DrawableNode& DrawableNode::operator=(const DrawableNode& other) {
  Node::operator=(other);
  mLayer = other.mLayer;
  return *this;
}

DrawableNode::~DrawableNode() {}

void DrawableNode::setLayer(int layer) {
  mLayer = layer;
}

}  // namespace Orvane
