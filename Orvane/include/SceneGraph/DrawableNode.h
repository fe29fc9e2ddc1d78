// A node drawn on a sprite-batch layer. Sprites, skeletons and particle emitters derive from it.
#pragma once

#include <string>

#include "SceneGraph/Node.h"

namespace Orvane {

class DrawableNode : public Node {
public:
  // Layer 0.
  DrawableNode(const std::string& name, int kind);
  DrawableNode(const DrawableNode& other);
  DrawableNode& operator=(const DrawableNode& other);
  ~DrawableNode() override;

  virtual void setLayer(int layer);
  int getLayer() const { return mLayer; }

protected:
  int mLayer;
};

}  // namespace Orvane
