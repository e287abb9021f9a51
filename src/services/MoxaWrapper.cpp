#include "services/MoxaWrapper.h"

namespace MoxaW::Services {

namespace {

std::vector<std::string>& List() {
    static std::vector<std::string> list;
    return list;
}

}  // namespace

void MoxaWrapper::AddBreadCrumb(std::string_view text) {
    auto& list = List();
    if (list.size() >= MAX_BREADCRUMBS) list.erase(list.begin());
    list.emplace_back(text);
}

const std::vector<std::string>& MoxaWrapper::BreadCrumbs() { return List(); }

void MoxaWrapper::ClearBreadCrumbs() { List().clear(); }

}  // namespace MoxaW::Services
