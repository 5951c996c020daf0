import { Icon } from './Icon';

interface RowButtonProps {
  icon: string;
  // Already translated: the tooltip and the accessible name.
  label: string;
  onClick: () => void;
  className?: string;
  disabled?: boolean;
}

// The small square icon button of a table row (open, copy, delete) and of a dialog's field row.
export function RowButton({ icon, label, onClick, className = 'row-open', disabled }: RowButtonProps) {
  return (
    <button
      type="button"
      className={className}
      disabled={disabled}
      data-tooltip={label}
      aria-label={label}
      onClick={onClick}
    >
      <Icon name={icon} size={14} />
    </button>
  );
}
