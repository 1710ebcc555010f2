/*
 * Worker threads wait on one condition variable for the jobs TrySubmit queues, and run them
 * outside the mutex that guards the queue, the busy count and the stop flag.
 */
#include "server/WorkerPool.hpp"

namespace server {

WorkerPool::WorkerPool(std::string name, int threads, size_t queueLimit)
    : name_(std::move(name)), queueLimit_(queueLimit) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  // Declared outside the locked block, so the dropped jobs and what they captured are destroyed
  // after the joins, with the mutex free.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool WorkerPool::TrySubmit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= queueLimit_) return false;
    queue_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

size_t WorkerPool::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

int WorkerPool::Busy() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Tested before the queue, so stopping wins over jobs still waiting.
    if (stopping_) return;
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    job();
    job = nullptr;  // what it held goes before the next one starts
    lock.lock();
    --busy_;
  }
}

}  // namespace server
