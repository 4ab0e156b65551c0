// The ad configuration of the game. Component order matters: Ads comes first so that it starts
// (and initialises the networks) before the adapters' own first frame.
#include "content/ads_object.h"

#include "engine/core/game_object.h"
#include "game/ads/admob_ads.h"
#include "game/ads/ads.h"
#include "game/ads/facebook_ads.h"
#include "game/ads/orrin_adv.h"

namespace content {

// Every setting goes into the Ads component; the three adapters are added without being given any
// here. The ads reference is used after three more addComponent calls, so adding components must
// leave existing ones where they are in memory.
engine::GameObject& createAdsObject() {
  using namespace Velmora;
  engine::GameObject& go = engine::GameObject::create("AdsManager");
  Ads& ads = go.addComponent<Ads>();
  go.addComponent<Admob::AdmobAds>();
  go.addComponent<Facebook::FacebookAds>();
  go.addComponent<OrrinAds::OrrinAdv>();

  ads.admob_Banner = Admob_Banner::Banner;
  ads.fB_Banner = FB_Banner::BANNER_HEIGHT_50;
  // Every network takes its turn; the empty entries leave some requests without an ad.
  ads.show_Video = {Show_Video::AdmobRewarded, Show_Video::FacbookRewarded, Show_Video::Orrin,
                    Show_Video::OrrinRewarded, Show_Video::Orrin1,          Show_Video::Empty};
  // Empty is one entry of three here but one of six in the video list, so equal turns would leave
  // a larger share of interstitial requests without an ad.
  ads.show_Interstitial = {Show_Interstitial::Admob, Show_Interstitial::Facebook,
                           Show_Interstitial::Empty};
  ads.banner = true;
  ads.googlePlayAccount = GooglePlayAccount::VelmoraGames;

  // In AdMob ids a '~' comes before an app's number and a '/' before an ad unit's, so an app id
  // cannot stand in for a unit id.
  ads.GP_Admob_App_Id = "ca-app-pub-5318274069153820~4417305826";
  ads.GP_Admob_Banner = "ca-app-pub-5318274069153820/1093827461";
  ads.GP_Admob_Interstitial = "ca-app-pub-5318274069153820/7720464150";
  ads.GP_Admob_Rewarded = "ca-app-pub-5318274069153820/3961027785";
  // Both stores' Facebook ids share the part before the underscore; only the placement after it
  // differs.
  ads.GP_FB_Banner = "1048275319406612_1048276552739822";
  ads.GP_FB_Interstitial = "1048275319406612_1048277096073101";
  ads.GP_FB_Rewarded = "1048275319406612_1048277462739731";
  ads.GP_Bundle_Id = "com.velmorastudio.velmorastrike";
  ads.GP_Orrin_Id = "3875512";

  // The App Store set mirrors the Google Play one field by field, except that a numeric app id
  // takes the place of the bundle id.
  ads.appStoreAccount = AppStoreAccount::VelmoraStudio;
  ads.AS_Admob_App_Id = "ca-app-pub-5318274069153820~8126637010";
  ads.AS_Admob_Banner = "ca-app-pub-5318274069153820/5203118842";
  ads.AS_Admob_Interstitial = "ca-app-pub-5318274069153820/2640913577";
  ads.AS_Admob_Rewarded = "ca-app-pub-5318274069153820/9287450116";
  ads.AS_FB_Banner = "1048275319406612_1048279112739566";
  ads.AS_FB_Interstitial = "1048275319406612_1048279296072881";
  ads.AS_FB_Rewarded = "1048275319406612_1048279439406200";
  ads.AS_App_Id = "1503382917";
  ads.AS_Orrin_Id = "3875513";
  return go;
}

}  // namespace content
