// Six rounded petals (up, down and the four diagonals at 60° from the vertical) with their tips 10 units from the
// centre, around a circle of radius 3. Each petal is an arc between two valley points through its tip.
const valleyRadius = 5;
const tipRadius = 10;

function flowerPath(): string {
  const halfChord = valleyRadius * Math.sin(Math.PI / 6);
  const sagitta = tipRadius - valleyRadius * Math.cos(Math.PI / 6);
  const arcRadius = (halfChord * halfChord + sagitta * sagitta) / (2 * sagitta);
  const point = (deg: number) => {
    const rad = (deg * Math.PI) / 180;
    return `${(12 + valleyRadius * Math.sin(rad)).toFixed(3)} ${(12 - valleyRadius * Math.cos(rad)).toFixed(3)}`;
  };
  let d = `M${point(-30)}`;
  for (let petal = 0; petal < 6; petal += 1) {
    d += ` A${arcRadius.toFixed(3)} ${arcRadius.toFixed(3)} 0 1 1 ${point(petal * 60 + 30)}`;
  }
  return `${d} Z`;
}

const flower = flowerPath();

export function LogoMark({ size = 24 }: { size?: number }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="var(--accent)"
      strokeWidth={1.25}
      strokeLinecap="round"
      strokeLinejoin="round"
      role="img"
      aria-label="Velora"
    >
      <path d={flower} />
      <circle cx="12" cy="12" r="3" />
    </svg>
  );
}
