#pragma once

namespace frame {

// Marker base of every process-wide service interface.
class IService {
public:
    virtual ~IService() = default;
};

}  // namespace frame
