#pragma once

namespace toolkit {

// Something that can lay itself out again.
class IAdaptive {
public:
    virtual ~IAdaptive() = default;
    virtual void UpdateLayout() = 0;
};

}  // namespace toolkit
