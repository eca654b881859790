/*
 * Defines the code-page text rule for entry boxes and builds each page on the wizard page base,
 * keeping its module.
 */
#include "netcfg/core/Page.h"

#include "netcfg/core/QuillonModule.h"
#include "platform/CodePage.h"

namespace netcfg {

const ui::TextRule CodePageText{0, platform::isAnsi};

Page::Page(QuillonModule& module, std::string name, std::string caption)
    : foundation::WizardPage(module, std::move(name), std::move(caption)), m_(module) {}

}  // namespace netcfg
