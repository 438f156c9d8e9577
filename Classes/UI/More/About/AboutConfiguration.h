// The fixed addresses of the About, Help and support screens: the maker's support mailbox, the
// product's accounts on the social networks and the pages of the product's web site. None of
// them is a secret; keys of outside services never live here (they come from ServiceKeys).
// Stateless; any thread.
#pragma once
#include <string>

class AboutConfiguration {
 public:
  static constexpr const char* kSupportAddress = "support@quillmoss.com";
  // The product's account on the social network and the channel on the messenger.
  static constexpr const char* kSocialHandle = "zentrelapp";
  // The maker's page on the second social network.
  static constexpr const char* kPageIdentifier = "104512393014927";
  static constexpr const char* kWebSite = "https://zentrel.quillmoss.com/";
  // The store page of the maker's other application.
  static constexpr const char* kOtherApplicationStorePage =
      "https://apps.apple.com/app/corvella/id1591237894";

  static std::string privacyPolicyAddress() { return std::string(kWebSite) + "privacy.html"; }
  static std::string messengerPictureAddress() { return std::string(kWebSite) + "wechat-ios.png"; }
  static std::string videosAddress() { return std::string(kWebSite) + "videos.html"; }
  static std::string socialWebProfile() {
    return std::string("https://twitter.com/") + kSocialHandle;
  }
  static std::string pageWebAddress() {
    return std::string("https://www.facebook.com/") + kPageIdentifier;
  }
  static std::string messengerWebLink() { return std::string("https://t.me/") + kSocialHandle; }
};
