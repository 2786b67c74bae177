#pragma once
// Runs a test body on a thread with a small stack: a walk that recursed once per nesting level of
// a deep document would overflow it.
//
//     zgtest::onSmallStack([&] { written = ZGLExporter().export_(deep); });
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>

namespace zgtest {

inline void onSmallStack(const std::function<void()>& body) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* call) -> void* {
                      (*static_cast<const std::function<void()>*>(call))();
                      return nullptr;
                  },
                  const_cast<std::function<void()>*>(&body)),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

} // namespace zgtest
