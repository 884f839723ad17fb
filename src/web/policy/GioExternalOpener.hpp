/*
 * Implements the ExternalOpener interface, taking the click flag along with the address.
 */
#pragma once
#include "web/engine/WebPadServices.hpp"

namespace tav {

class GioExternalOpener : public ExternalOpener {
  public:
    void open(const std::string& uri, bool byUserClick) override;
};

} // namespace tav
