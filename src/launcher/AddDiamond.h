// The diamond pickup: a ball that touches it adds one diamond at once.
#pragma once

#include "common/Component.h"
#include "common/Event.h"

namespace Ostrelle::Tarvix {

class AddDiamond : public Common::Component {
public:
    Common::Event<AddDiamond*> OnCollision;
    void OnTriggerEnter(Common::Collider2D& other) override;
};

}  // namespace Ostrelle::Tarvix
