import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { debounce } from '../../src/lib/panels/forms/debounce';

describe('debounce', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('runs once, 300 ms after the last of a burst of calls, with the last arguments', () => {
    const fn = vi.fn();
    const debounced = debounce(fn);
    debounced('a');
    vi.advanceTimersByTime(200);
    debounced('ab');
    vi.advanceTimersByTime(299);
    expect(fn).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(fn).toHaveBeenCalledTimes(1);
    expect(fn).toHaveBeenCalledWith('ab');
  });

  it('has no maximum wait and starts afresh after it ran', () => {
    const fn = vi.fn();
    const debounced = debounce(fn, 100);
    for (let i = 0; i < 10; i++) {
      debounced();
      vi.advanceTimersByTime(90);
    }
    expect(fn).not.toHaveBeenCalled();
    vi.advanceTimersByTime(10);
    debounced();
    vi.advanceTimersByTime(100);
    expect(fn).toHaveBeenCalledTimes(2);
  });

  it('flush runs a pending call at once, with its arguments, and only once', () => {
    const fn = vi.fn();
    const debounced = debounce(fn);
    debounced.flush();
    expect(fn).not.toHaveBeenCalled();
    debounced('a');
    debounced('ab');
    debounced.flush();
    expect(fn).toHaveBeenCalledTimes(1);
    expect(fn).toHaveBeenCalledWith('ab');
    vi.advanceTimersByTime(300);
    debounced.flush();
    expect(fn).toHaveBeenCalledTimes(1);
  });
});
