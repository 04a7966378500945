// The dispatcher: executes queued commands, one engine call at a time.
#ifndef BRIVOX_TREL_CORE_DISPATCHER_H_
#define BRIVOX_TREL_CORE_DISPATCHER_H_

#include "callback.h"
#include "engine.h"
#include "message.h"
#include "message_queue.h"

namespace brivox_trel {

// Executes one command. Unknown commands, and commands whose members are
// missing or of the wrong type, reach nothing.
void HandleMessage(const Message& message, Callback& callback, const EngineCall& engine);

// Takes and executes messages until the queue is closed and empty.
void MsgHandler(MessageQueue& queue, Callback& callback, const EngineCall& engine);

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_DISPATCHER_H_
