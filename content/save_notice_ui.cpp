#include "content/save_notice_ui.h"

#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/frontend/save_notice.h"

namespace content {

void buildSaveNotice() {
  using namespace engine::ui::layout;
  engine::GameObject& root = canvas("SaveNoticeCanvas", 50);
  auto& notice = root.addComponent<game::SaveNotice>();
  // The strip's dark ground and its line of text, placed in the strip when it is taken. Neither
  // catches taps.
  engine::GameObject& backing =
      panel(root, "SaveNoticeStrip", Anchor::Bottom, {0, 0}, {1, game::SaveNotice::kStripHeight});
  backing.getComponent<engine::Image>()->setRaycastTarget(false);
  backing.setActive(false);
  engine::GameObject& banner = label(root, "SaveNotice", Anchor::Bottom, {0, 0},
                                     {1, game::SaveNotice::kStripHeight}, "", 22);
  banner.setActive(false);
  notice.Banner = &banner;
  notice.Backing = &backing;
  notice.Message = banner.getComponent<engine::Text>();
}

}  // namespace content
