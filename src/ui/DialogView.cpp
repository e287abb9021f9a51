#include "ui/DialogView.h"

#include "platform/core/Log.h"

namespace {

std::vector<std::string>& List() {
    static std::vector<std::string> list;
    return list;
}

}  // namespace

void DialogView::AddDialog(std::string_view dialogType) {
    Log::Info("$Dialog# AddDialog: " + std::string(dialogType));
    List().emplace_back(dialogType);
}

void DialogView::Clear(bool) {}

const std::vector<std::string>& DialogView::Requested() { return List(); }

void DialogView::ResetRequests() { List().clear(); }
