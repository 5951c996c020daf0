import { iconPaths } from './iconPaths';

interface IconProps {
  name: string;
  size?: number;
  // Small marks drawn at a small size read better a little bolder.
  strokeWidth?: number;
  className?: string;
}

// A name without a drawing gives an empty image of the same size, so a typo never breaks a layout.
export function Icon({ name, size = 16, strokeWidth = 1.6, className }: IconProps) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={strokeWidth}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      className={className}
    >
      {iconPaths[name] ?? null}
    </svg>
  );
}
