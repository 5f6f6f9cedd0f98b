#pragma once
// Answers a modal dialog from the test: the answer runs on the first modal widget of the
// wanted type that opens, from the event loop, as a user would act on it.

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace support {

// Runs `answer` on the first modal widget of type T that opens (from a timer, as a user would
// act on it); the caller then starts what opens it.
template<typename T> void whenModal(std::function<void(T*)> answer)
{
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [answer, attempt] {
        if (T* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            answer(w);
            *attempt = nullptr; // breaks the cycle
            return;
        }
        QTimer::singleShot(0, *attempt);
    };
    QTimer::singleShot(0, *attempt);
}

} // namespace support
