#pragma once

#include <unistd.h>
#include <utility>

// Owns a file descriptor and closes it when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    // Takes ownership of `fd` (a negative value holds nothing).
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now and reports the result: a write error can surface only here.
    int close() { return ::close(std::exchange(m_fd, -1)); }
    // Hands the descriptor to a new owner (a QFile, say); this one holds nothing.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};
