import { fireEvent, render, screen } from '@testing-library/react';
import { DropdownSelect } from './DropdownSelect';

const options = [
  { value: 'USD', label: '$ USD' },
  { value: 'TRY', label: '₺ TRY' },
  { value: 'EUR', label: '€ EUR' },
];

function mount(value: string) {
  const onChange = vi.fn();
  render(
    <div>
      <span>outside</span>
      <DropdownSelect value={value} options={options} onChange={onChange} className="cur" />
    </div>,
  );
  const trigger = document.querySelector('.nselect-trigger') as HTMLButtonElement;
  return { onChange, trigger };
}

describe('drop-down select', () => {
  it('shows the current option and marks it in the open list', () => {
    const { trigger } = mount('TRY');
    expect(trigger).toHaveTextContent('₺ TRY');
    expect(document.querySelector('.nselect')).toHaveClass('nselect', 'cur');
    fireEvent.click(trigger);
    expect(trigger).toHaveClass('open');
    const current = screen.getByRole('option', { selected: true });
    expect(current).toHaveTextContent('₺ TRY');
    expect(current).toHaveClass('active');
    expect(screen.getAllByRole('option')).toHaveLength(3);
  });

  it('shows the first label and marks nothing when the value matches no option', () => {
    const { trigger } = mount('GBP');
    expect(trigger).toHaveTextContent('$ USD');
    fireEvent.click(trigger);
    expect(screen.queryByRole('option', { selected: true })).toBeNull();
  });

  it('reports a choice, also of the current value, and closes', () => {
    const { onChange, trigger } = mount('USD');
    fireEvent.click(trigger);
    fireEvent.click(screen.getByRole('option', { name: '€ EUR' }));
    expect(onChange).toHaveBeenLastCalledWith('EUR');
    expect(screen.queryByRole('listbox')).toBeNull();
    fireEvent.click(trigger);
    fireEvent.click(screen.getByRole('option', { name: '$ USD' }));
    expect(onChange).toHaveBeenLastCalledWith('USD');
  });

  it.each([
    ['Escape', () => fireEvent.keyDown(document.body, { key: 'Escape' })],
    ['a press outside', () => fireEvent.mouseDown(screen.getByText('outside'))],
    ['a second click on the trigger', () => fireEvent.click(document.querySelector('.nselect-trigger')!)],
  ])('closes without a choice on %s', (_name, action) => {
    const { onChange, trigger } = mount('USD');
    fireEvent.click(trigger);
    action();
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(onChange).not.toHaveBeenCalled();
  });

  it('stays open for a press inside the list', () => {
    const { trigger } = mount('USD');
    fireEvent.click(trigger);
    fireEvent.mouseDown(screen.getByRole('listbox'));
    expect(screen.getByRole('listbox')).toBeInTheDocument();
  });
});
