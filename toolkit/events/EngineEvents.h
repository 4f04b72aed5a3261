#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/WiredEvent.h"

namespace toolkit {

// Events wired in scenes with fixed argument lists: the success and failure outlets of the
// web content requester and the data loader.
using CustomEngineEvent = engine::WiredEventOf<>;
using StringEngineEvent = engine::WiredEventOf<std::string>;
// The address the picture came from, and the picture.
using Texture2DEngineEvent = engine::WiredEventOf<std::string, std::shared_ptr<engine::Texture>>;
using AssetEngineEvent = engine::WiredEventOf<std::shared_ptr<engine::DataAsset>>;

}  // namespace toolkit
