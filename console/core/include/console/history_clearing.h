#pragma once

namespace console {

// The clearing of the recorded history behind the clear-history button.
class HistoryClearing {
public:
    virtual ~HistoryClearing() = default;
    virtual void ClearHistory() = 0;
};

// Stands in until the clearing exists: a click clears nothing.
class PendingHistoryClearing : public HistoryClearing {
public:
    void ClearHistory() override {}
};

}  // namespace console
