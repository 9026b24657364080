#pragma once
// The lazy scene lookup the play field's controllers share: the cached component, or the first
// one of its type found in the loaded scenes.
#include "core/Engine.h"
#include "core/Ref.h"

template <class T>
T* LazyInstance(engine::Ref<T>& cache) {
    if (T* t = cache.Get()) return t;
    cache = engine::FindObjectOfType<T>();
    return cache.Get();
}
