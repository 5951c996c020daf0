import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NoticeLayer, showNotice } from './NoticeLayer';

afterEach(() => vi.useRealTimers());

describe('NoticeLayer', () => {
  it('shows a message for 4 s; a newer one takes its place with its own time', () => {
    vi.useFakeTimers();
    render(<NoticeLayer />);
    expect(screen.queryByRole('status')).toBeNull();
    act(() => showNotice('bir'));
    expect(screen.getByRole('status')).toHaveTextContent('bir');
    act(() => vi.advanceTimersByTime(3000));
    act(() => showNotice('iki'));
    expect(screen.getByRole('status')).toHaveTextContent('iki');
    act(() => vi.advanceTimersByTime(3999));
    expect(screen.getByRole('status')).toHaveTextContent('iki');
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole('status')).toBeNull();
  });
});
