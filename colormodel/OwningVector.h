#pragma once
// A vector of pointers that owns what they point to: it deletes its elements when cleared or
// destroyed and clones them when copied. Cloning is `Traits::clone(const T&)`, which may
// return null for an element that cannot be copied (left out of the copy).

#include <QVector>

namespace KVCT {

template <class T, class Traits>
class OwningVector : public QVector<T*>
{
public:
    OwningVector() = default;
    OwningVector(const OwningVector& other)
        : QVector<T*>()
    {
        appendClonesOf(other);
    }
    OwningVector& operator=(const OwningVector& other)
    {
        if (&other != this) {
            clear();
            appendClonesOf(other);
        }
        return *this;
    }
    virtual ~OwningVector() { clear(); }

    // Deletes every element and empties the vector.
    void clear()
    {
        QVector<T*> elements;
        elements.swap(*this);
        qDeleteAll(elements);
    }

private:
    void appendClonesOf(const OwningVector& other)
    {
        this->reserve(other.size());
        for (const T* element : other) {
            if (T* copy = element ? Traits::clone(*element) : nullptr)
                this->append(copy);
        }
    }
};

} // namespace KVCT
