#pragma once
// The attribution service: milestone events named by a token (from data/services.json).
// May be called from any thread.
#include <string>

namespace hl {

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    virtual void TrackEvent(const std::string& token) = 0;
};

}  // namespace hl
