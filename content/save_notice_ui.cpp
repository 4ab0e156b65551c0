#include "content/save_notice_ui.h"

#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/frontend/save_notice.h"

namespace content {

void buildSaveNotice() {
  using namespace engine::ui::layout;
  engine::GameObject& root = canvas("SaveNoticeCanvas", 50);
  auto& notice = root.addComponent<game::SaveNotice>();
  // Text only: it catches no taps, so the buttons beneath stay usable while it shows.
  engine::GameObject& banner = label(root, "SaveNotice", Anchor::Bottom, {0, 28}, {1200, 40}, "");
  banner.setActive(false);
  notice.Banner = &banner;
  notice.Message = banner.getComponent<engine::Text>();
}

}  // namespace content
