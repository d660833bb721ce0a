// Shared meshes of the art kit, built once and reused by every level copy.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/spline/Spline.h"

namespace art {

engine::MeshPtr sphere();
engine::MeshPtr box();
engine::MeshPtr roundedBox();
// A flat ribbon along the curve, `width` wide, lying `height` above it; edge strips in
// submesh 1.
engine::MeshPtr ribbon(const engine::Spline& curve, float width, float edge);

} // namespace art
