// A counted question is one text, so each language words and counts it its own way; its number is drawn in bold.
export function BoldCount({ count, text }: { count: number; text: string }) {
  const number = String(count);
  const at = text.indexOf(number);
  if (at < 0) return <>{text}</>;
  return (
    <>
      {text.slice(0, at)}
      <b>{number}</b>
      {text.slice(at + number.length)}
    </>
  );
}
