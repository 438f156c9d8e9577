#include "platform/services/SocialRequest.h"

#include "platform/foundation/SharedInstances.h"

namespace {
struct SharedTransport {
  std::mutex mutex;
  Ref<SocialRequestTransport> transport = std::make_shared<RecordingSocialRequestTransport>();
};

SharedTransport& sharedTransport() {
  static SharedTransport* made = [] {
    auto* s = new SharedTransport();
    SharedInstances::registerReset([s] {
      std::lock_guard lock(s->mutex);
      s->transport = std::make_shared<RecordingSocialRequestTransport>();
    });
    return s;
  }();
  return *made;
}
}  // namespace

Ref<SocialRequestTransport> SocialRequestTransport::shared() {
  SharedTransport& s = sharedTransport();
  std::lock_guard lock(s.mutex);
  return s.transport;
}

void SocialRequestTransport::setShared(Ref<SocialRequestTransport> transport) {
  SharedTransport& s = sharedTransport();
  std::lock_guard lock(s.mutex);
  s.transport =
      transport ? std::move(transport) : std::make_shared<RecordingSocialRequestTransport>();
}

void RecordingSocialRequestTransport::perform(const SocialRequest& request,
                                              SocialRequestHandler handler) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  SocialResponse response;
  response.statusCode = 200;
  if (handler) handler("", response, std::nullopt);
}

std::vector<SocialRequest> RecordingSocialRequestTransport::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}
