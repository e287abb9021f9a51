#pragma once
#include "platform/jobs/NativeList.h"

// Hands a job's output list over to its owner: every element, in order.
template <typename T>
struct FillArrayJob {
    NativeList<T>* Queue = nullptr;
    NativeList<T>* List = nullptr;

    void Run() {
        if (List->IsEmpty()) {
            List->Swap(*Queue);
        } else {
            List->AddRange(Queue->AsSpan());
        }
        Queue->Clear();
    }
};
