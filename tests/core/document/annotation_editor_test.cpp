// SPDX-License-Identifier: MIT
#include "document/annotation_editor.h"

#include <gtest/gtest.h>

#include "document_fixture.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

TEST(AnnotationEditorTest, Placeholder) {}

}  // namespace
}  // namespace quillon::test
